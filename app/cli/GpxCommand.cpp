/*
 * Writes the GPS data of one or more recordings as a single GPX document. Each file's metadata
 * becomes one track, named after the file and added in argument order, and Finish() gives the text
 * at the end.
 */
#include "Commands.h"

#include "media/RecordingMetadata.h"
#include "tools/gpx/GpxWriter.h"

#include <iostream>

namespace lkv::inspect {

int InspectGpx(Args args) {
    if (args.empty()) return UsageError("gpx takes one or more PATHs");
    GpxWriter writer("lkv-inspect");  // nothing reaches standard output unless every file reads
    for (const std::string& arg : args) {
        const std::filesystem::path path = arg;
        RecordingMetadata metadata;
        OpenFailure failure = OpenFailure::None;
        if (!ReadRecordingMetadata(metadata, path, &failure)) {
            std::cerr << "lkv-inspect: " << arg
                      << (failure == OpenFailure::None ? ": not a recording\n" : ": cannot be read\n");
            // One unreadable file drops the tracks added so far.
            return kExitBadInput;
        }
        writer.AddTrack(path.filename().native(), metadata);
    }
    std::cout << writer.Finish();
    return kExitOk;
}

}  // namespace lkv::inspect
