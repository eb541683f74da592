// SPDX-License-Identifier: GPL-3.0-or-later
// Replaces one file as the settings store does, for tests that watch the
// system calls it makes.
//   lkv_atomic_file_writer <target> <content>

#include "platform/settings/AtomicFile.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const QString error = lkv::ReplaceFileAtomically(argv[1], QByteArrayView(argv[2], qsizetype(std::strlen(argv[2]))));
    if (error.isEmpty()) return 0;
    std::fprintf(stderr, "%s\n", error.toUtf8().constData());
    return 1;
}
