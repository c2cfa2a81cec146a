#pragma once
// VOLLEY_ASSERT(condition, message): a misuse of an API that the code cannot
// recover from. Where asserts are on (the dev and sanitizer builds) a false
// condition prints the file and line, the condition and the message, and
// aborts; in release (NDEBUG) the condition is not evaluated. The message
// says what the caller did wrong and what to do instead.

namespace Engine {

[[noreturn]] void AssertionFailed(const char* file, int line, const char* condition, const char* message);

}  // namespace Engine

#ifdef NDEBUG
// Still names the condition's variables, so that they do not become unused.
#define VOLLEY_ASSERT(condition, message) static_cast<void>(sizeof((condition) ? true : false))
#else
#define VOLLEY_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::Engine::AssertionFailed(__FILE__, __LINE__, #condition, message))
#endif
