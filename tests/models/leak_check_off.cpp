// LeakSanitizer's tracer crashes at exit under the software GL driver's threads, after the tests have
// passed, so this test program, which draws the contact sheet with GL, runs without the leak check.
extern "C" int __lsan_is_turned_off() { return 1; }
