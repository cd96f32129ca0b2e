# The engine never sees the game, and the game never sees the program around it. The check runs as a
# build step of each library, so a wrong include fails the build instead of waiting for review.
add_custom_target(check_layers
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayersScript.cmake
  COMMENT "Checking include directions (engine <- game <- app)")
