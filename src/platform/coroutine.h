#pragma once
/// The C++20 coroutine library under its standard names on every toolchain the game is built
/// with. Include this instead of <coroutine>: the browser toolchain's standard library still
/// keeps these types in <experimental/coroutine> (where its compiler looks for them too).

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
