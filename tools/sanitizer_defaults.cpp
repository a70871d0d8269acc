// Built into every program of a sanitizer build (BW2_SANITIZE): the first
// report ends the program with status 86, which no program of the game or
// its tests uses, so a report in a child process fails the test that
// started it. ASAN_OPTIONS and UBSAN_OPTIONS given from outside still win.
#define BW2_SANITIZER_STATUS "86"

extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "halt_on_error=1:exitcode=" BW2_SANITIZER_STATUS ":detect_leaks=1:strict_string_checks=1";
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:exitcode=" BW2_SANITIZER_STATUS;
}

__attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return "exitcode=" BW2_SANITIZER_STATUS;
}

}
