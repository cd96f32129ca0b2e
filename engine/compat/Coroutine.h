#pragma once
// <coroutine> for every toolchain the game builds with. The browser toolchain's standard library
// still keeps coroutines under std::experimental; the compiler accepts them there when std names
// them too, so the few names the engine uses are brought into std.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
