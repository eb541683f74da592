// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccidentReport.h"

#include "XLEzAutomation.h"
#include "media/Coordinate.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include <system_error>

namespace lkv {

namespace {

class CollectedMessages final : public UserMessages {
  public:
    explicit CollectedMessages(std::vector<std::string>& into) : into_(into) {}
    void ShowMessage(const std::string& text) override { into_.push_back(text); }

  private:
    // A reference into the caller's result, so the vector must outlive this object.
    std::vector<std::string>& into_;
};

bool TemplateUsable(const std::filesystem::path& path) {
    std::error_code ec;
    // The error code is tested last because file_size reports failure as the largest possible
    // number, which would pass the test for more than zero.
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec;
}

// An existing file may be replaced when it could be deleted: not a folder, in
// a folder this user may change.
bool Replaceable(const std::filesystem::path& target) {
    std::error_code ec;
    // Looks at the link itself and not at what it points to, as rename replaces the link; a link
    // to a folder therefore does not count as a folder.
    const auto status = std::filesystem::symlink_status(target, ec);
    // A status that cannot be read also passes; if something really is in the way, the save or the
    // rename reports it later.
    if (ec || !std::filesystem::exists(status)) return true;
    if (std::filesystem::is_directory(status)) return false;
    std::filesystem::path folder = target.parent_path();
    // A bare file name has no parent path, and access fails on an empty one.
    if (folder.empty()) folder = ".";
    // Replacing a directory entry takes write and search permission on the folder; the permissions
    // of the old file itself do not matter.
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

// Whether the folder takes a new file, asked before the office starts: a
// read-only, full or vanished folder is known at once and by its reason.
int FolderRefusal(const std::filesystem::path& staging) {
    const int fd = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(staging.c_str());
    return 0;
}

// The office says only that a store failed; a folder without room is the
// likely reason and the one the user can mend.
int SpaceError(const std::filesystem::path& folder) {
    constexpr unsigned long long kRoomForAReport = 256 * 1024;
    struct statvfs info {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &info) != 0) return 0;
    return static_cast<unsigned long long>(info.f_bavail) * info.f_frsize < kRoomForAReport ? ENOSPC : 0;
}

// The workbook is stored beside the target first and moved over it in one
// step, so a failed save leaves any earlier file as it was.
std::filesystem::path StagingPath(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    // For "out/a.xls" in process 4242 this gives "out/.a.xls.lkv-4242.xls". Being in the same
    // folder keeps the rename within one file system, where it can replace the target in one step.
    return folder / ("." + target.filename().string() + ".lkv-" + std::to_string(getpid()) + ".xls");
}

}  // namespace

std::filesystem::path AddressDatabasePath(const std::filesystem::path& programFolder) {
    return programFolder / "Address_DB" / "BRENMAR_ADDR.db";
}

const char* ReportOutcomeName(ReportOutcome outcome) {
    switch (outcome) {
        case ReportOutcome::Saved: return "saved";
        case ReportOutcome::WrongExtension: return "wrong-extension";
        case ReportOutcome::TemplateMissing: return "template-missing";
        case ReportOutcome::OfficeFailed: return "office-failed";
        case ReportOutcome::OpenFailed: return "open-failed";
        case ReportOutcome::CellFailed: return "cell-failed";
        case ReportOutcome::AddressFailed: return "address-failed";
        case ReportOutcome::TargetInUse: return "target-in-use";
        case ReportOutcome::FolderUnwritable: return "folder-unwritable";
        case ReportOutcome::SaveFailed: return "save-failed";
    }
    return "unknown";
}

bool HasReportExtension(const std::filesystem::path& target) {
    return ::strcasecmp(target.extension().c_str(), ".xls") == 0;
}

ReportResult WriteAccidentReport(const ReportRequest& request, const ReportContext& context) {
    ReportResult result;
    auto finish = [&result](ReportOutcome outcome, int error = 0) {
        result.outcome = outcome;
        result.error = error;
        return result;
    };
    if (!HasReportExtension(request.target)) return finish(ReportOutcome::WrongExtension);
    const std::filesystem::path form = request.programFolder / kReportTemplateName;
    if (!TemplateUsable(form)) return finish(ReportOutcome::TemplateMissing);
    const std::filesystem::path staging = StagingPath(request.target);
    if (const int refusal = FolderRefusal(staging)) return finish(ReportOutcome::FolderUnwritable, refusal);

    CollectedMessages messages(result.messages);
    CXLEzAutomation sheet(context.automation, messages);
    if (!sheet.Started()) return finish(ReportOutcome::OfficeFailed);
    if (!sheet.OpenWorkbook(form)) return finish(ReportOutcome::OpenFailed);

    // A picture that cannot be placed leaves its area empty; the report goes on.
    if (!request.picture.encoded.empty()) sheet.PastePicture(request.picture, 1.0, 1.0);

    for (const ReportCell& cell : DateTimeCells(request.recordingName, request.now)) {
        if (!sheet.SetCellText(cell.column, cell.row, cell.text)) {
            sheet.QuitApplication();
            return finish(ReportOutcome::CellFailed);
        }
    }

    if (request.fix && IsUsableFix(*request.fix) && context.address) {
        const AddressAnswer answer = context.address->Find(AddressDatabasePath(request.programFolder), *request.fix);
        // Nothing near the position keeps the form's own address cell, as
        // without a fix: the user still gets the report.
        if (answer.connected && !answer.text.empty() && !sheet.SetCellText(kAddressColumn, kAddressRow, answer.text)) {
            sheet.QuitApplication();
            return finish(ReportOutcome::AddressFailed);
        }
    }

    if (!Replaceable(request.target)) {
        sheet.QuitApplication();
        return finish(ReportOutcome::TargetInUse);
    }
    std::error_code ec;
    const bool stored = sheet.SaveWorkbookAs(staging);
    sheet.QuitApplication();
    if (!stored) {
        std::filesystem::remove(staging, ec);
        return finish(ReportOutcome::SaveFailed, SpaceError(request.target.parent_path()));
    }
    std::filesystem::rename(staging, request.target, ec);
    if (ec) {
        const int error = ec.value();
        std::filesystem::remove(staging, ec);
        return finish(ReportOutcome::SaveFailed, error);
    }
    if (context.openSaved) context.openSaved(request.target);
    return finish(ReportOutcome::Saved);
}

}  // namespace lkv
