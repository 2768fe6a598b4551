// Qt's font stack keeps process-lifetime allocations that LeakSanitizer
// reports at exit; the suite runs with leak detection off.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
