#pragma once

namespace vornikapp {

class Driver;
class Program;

// The driver's input requests: click, pointer, drag; and the UI read-outs in objects/inspect.
void AddUiCommands(Driver& driver, Program& program);

}  // namespace vornikapp
