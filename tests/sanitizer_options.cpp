// Linked into every sanitised executable, so that it is checked the same way however it is started.

extern "C" const char* __asan_default_options() { return "detect_leaks=1:allocator_may_return_null=1"; }

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

// SDL's look for the session bus leaves a buffer of that library behind. A Java virtual machine frees little of
// what it has when it is destroyed.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:/jvm/\n"; }

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
