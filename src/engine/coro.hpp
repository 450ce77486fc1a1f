// coro.hpp -- <coroutine>, or the experimental header on older standard libraries (emscripten's libc++ 13).
#pragma once
#if __has_include(<coroutine>) && (!defined(_LIBCPP_VERSION) || _LIBCPP_VERSION >= 14000)
#include <coroutine>
namespace bg::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace bg::co
#else
#include <experimental/coroutine>
namespace bg::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace bg::co
#endif
