// SPDX-License-Identifier: GPL-3.0-or-later
// Under ThreadSanitizer: the libraries the tests drive (FFmpeg, Qt) are
// not instrumented, so their reference counts and queues are invisible to it.
// Their own allocations and copies are left out of race checks; everything our
// code does stays checked.

extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libavutil.so\n"
           "called_from_lib:libavcodec.so\n"
           "called_from_lib:libavformat.so\n"
           "called_from_lib:libswscale.so\n"
           "called_from_lib:libswresample.so\n"
           "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libQt6Gui.so\n";
}
