// SPDX-License-Identifier: GPL-3.0-or-later
// The spreadsheet engine over LibreOffice's UNO bridge. Every remote call runs
// under the process's watchdog: when the office stops answering, its process
// group is killed, the bridge breaks and the blocked call throws.

#include "OfficeProcess.h"
#include "tools/report/SpreadsheetEngine.h"

#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/graphic/XGraphicProvider.hpp>
#include <com/sun/star/io/SequenceInputStream.hpp>
#include <com/sun/star/io/XInputStream.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <osl/file.hxx>
#include <rtl/ustring.hxx>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <initializer_list>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using rtl::OString;
using rtl::OUString;

namespace lkv {
namespace {

// Drives spreadsheets in a separate LibreOffice process through UNO proxies. Start sets up the
// local runtime, launches the office on a fresh pipe name and connects to it; OpenWorkbook then
// supplies the workbook and first sheet that the cell, picture and save calls work on. Those calls
// go through Guarded, which sets a deadline and turns exceptions into an EngineError. A lost
// connection clears the references, so later calls fail early with NotReady. Quit asks the office
// to end, then has OfficeProcess clean up whatever is left.
OUString ToOUString(const std::string& utf8) {
    return OUString(utf8.data(), static_cast<sal_Int32>(utf8.size()), RTL_TEXTENCODING_UTF8);
}

// The length is passed explicitly, so a zero character inside the text does not cut it short.
std::string ToUtf8(const OUString& text) {
    const OString bytes = OUStringToOString(text, RTL_TEXTENCODING_UTF8);
    return std::string(bytes.getStr(), static_cast<std::size_t>(bytes.getLength()));
}

// Throws instead of returning an error, so call it inside a Guarded body, as OpenWorkbook and
// SaveWorkbookAs do; there the exception becomes an EngineError.
OUString PathUrl(const std::filesystem::path& path) {
    OUString url;
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    if (osl::FileBase::getFileURLFromSystemPath(ToOUString(absolute.string()), url) != osl::FileBase::E_None)
        throw css::uno::RuntimeException("cannot make a URL of " + ToOUString(path.string()));
    return url;
}

css::beans::PropertyValue Property(const char* name, const css::uno::Any& value) {
    css::beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

// The sequence is created at its final length, so the copy assigns to elements that already exist.
css::uno::Sequence<css::beans::PropertyValue> Properties(std::initializer_list<css::beans::PropertyValue> list) {
    css::uno::Sequence<css::beans::PropertyValue> out(static_cast<sal_Int32>(list.size()));
    std::copy(list.begin(), list.end(), out.getArray());
    return out;
}

// The local UNO runtime, bootstrapped once from the office's own rc file.
Reference<css::uno::XComponentContext> LocalContext(const std::filesystem::path& programFolder, std::string& error) {
    // Both statics are shared by all engines in this process. Once a context exists it is returned
    // whatever programFolder is passed; a failed attempt leaves it empty, so the next call tries
    // again.
    static std::mutex mutex;
    static Reference<css::uno::XComponentContext> context;
    std::lock_guard lock(mutex);
    if (context.is()) return context;
    struct sigaction current {};
    // A dead office must break the pipe into an error, not end this process.
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
    // The pathname scheme lets the rc file be given as a plain system path, without
    // percent-encoding. The variable has to be set before the bootstrap call below, which reads
    // it.
    const std::string rc = "vnd.sun.star.pathname:" + (programFolder / "fundamentalrc").string();
    setenv("URE_BOOTSTRAP", rc.c_str(), 1);
    try {
        context = cppu::defaultBootstrap_InitialComponentContext();
    } catch (const css::uno::Exception& e) {
        error = "UNO runtime: " + ToUtf8(e.Message);
    } catch (const std::exception& e) {
        error = std::string("UNO runtime: ") + e.what();
    }
    // Empty after a failure, with error filled in by the handler above; Start tests the reference,
    // not the text.
    return context;
}

// Pid, counter and clock together keep names apart between processes and between engines in one
// process: the first call in process 4321 gives "lkv_office_4321_1_" plus a number from 0 to
// 999999. Only letters, digits and underscores occur, so the name fits unescaped into the comma-
// and semicolon-separated connection strings.
std::string UniquePipeName() {
    static std::atomic<unsigned> counter{0};
    return "lkv_office_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000);
}

// One engine owns one office process. A set desktop_ means connected; workbook_ and worksheet_ are
// set together by OpenWorkbook and cleared together by CloseWorkbook. There is no lock here: a
// stop request from another thread acts on process_ alone, and the references are dropped later by
// the thread making the calls.
class UnoEngine final : public SpreadsheetEngine {
  public:
    ~UnoEngine() override {
        EngineError ignored;
        Quit(ignored);
    }

    bool Start(const OfficeOptions& options, EngineError& error) override;
    bool OpenWorkbook(const std::filesystem::path& path, EngineError& error) override;
    bool SetCellText(int column, int row, const std::string& text, EngineError& error) override;
    bool PastePicture(const ReportPicture& picture, int column, int row, double scaleX, double scaleY,
                      EngineError& error) override;
    bool SaveWorkbookAs(const std::filesystem::path& path, EngineError& error) override;
    void CloseWorkbook() override;
    bool Quit(EngineError& error) override;
    // Both halves are needed: the office can die while desktop_ still holds a proxy, and desktop_
    // can be dropped after a broken connection while the process remains.
    bool Running() const override { return desktop_.is() && !process_.Exited(); }
    int ProcessGroup() const override { return process_.Started() ? process_.Group() : -1; }

  private:
    // Runs one remote operation under the call deadline and turns whatever it
    // throws into an error. A broken connection drops every reference.
    template <typename F>
    bool Guarded(EngineError& error, F&& body);
    void DropReferences();

    OfficeOptions options_;
    // Declared before the references, so it is destroyed after them and the proxies are released
    // before the office is killed.
    OfficeProcess process_;
    Reference<css::uno::XComponentContext> remote_;
    Reference<css::frame::XDesktop2> desktop_;
    Reference<css::lang::XComponent> workbook_;
    Reference<css::sheet::XSpreadsheet> worksheet_;
};

// The body runs on the calling thread and may throw freely. The handlers go from the most derived
// UNO exception to the most general; in another order a DisposedException would be caught as a
// plain RuntimeException and not be marked Lost at once.
template <typename F>
bool UnoEngine::Guarded(EngineError& error, F&& body) {
    if (!desktop_.is()) {
        error = {EngineErrorKind::NotReady, "no office"};
        return false;
    }
    // The deadline covers the whole body, not each remote call in it, so the many steps of
    // PastePicture share one callDeadline.
    process_.Arm(OfficeProcess::Clock::now() + options_.callDeadline);
    bool ok = false;
    try {
        body();
        ok = true;
    } catch (const css::lang::DisposedException& e) {
        error = {EngineErrorKind::Lost, ToUtf8(e.Message)};
    } catch (const css::uno::RuntimeException& e) {
        // The same exception type can mean a refused operation or a dead bridge; whether the
        // process has ended decides which.
        error = {process_.Exited() ? EngineErrorKind::Lost : EngineErrorKind::Application, ToUtf8(e.Message)};
    } catch (const css::uno::Exception& e) {
        error = {EngineErrorKind::Application, ToUtf8(e.Message)};
    } catch (const std::exception& e) {
        error = {EngineErrorKind::Application, e.what()};
    }
    // Reached after success and after any exception caught above, so the deadline cannot run on
    // and kill an idle office between calls.
    process_.Disarm();
    // A failure first taken for an application error is raised to Lost when the watchdog, a stop
    // request or the process's own end explains it.
    if (!ok &&
        (error.kind == EngineErrorKind::Lost || process_.WatchdogFired() || process_.Stopped() || process_.Exited())) {
        // A broken bridge does not mend: later calls fail without asking it.
        error.kind = EngineErrorKind::Lost;
        if (process_.WatchdogFired()) error.description = "the office did not answer in time and was ended";
        // Comes after the watchdog's text on purpose or not, a stop request wins when both flags
        // are set.
        if (process_.Stopped()) error.description = "the office was ended on request";
        DropReferences();
    }
    return ok;
}

void UnoEngine::DropReferences() {
    // Releasing proxies of a broken bridge is harmless; keep no exception.
    try {
        worksheet_.clear();
        workbook_.clear();
        desktop_.clear();
        remote_.clear();
    } catch (...) {}
}

bool UnoEngine::Start(const OfficeOptions& options, EngineError& error) {
    // Kept for later: Guarded and Quit read callDeadline from this copy.
    options_ = options;
    const std::filesystem::path launcher = options.programFolder / "soffice";
    if (access(launcher.c_str(), X_OK) != 0 || !std::filesystem::exists(options.programFolder / "fundamentalrc")) {
        error = {EngineErrorKind::OfficeMissing, "no office in " + options.programFolder.string()};
        return false;
    }
    // Avoids launching an office only to kill it. A request arriving after this check is handled
    // by Launch, whose stop callback runs at once if the token has already been triggered.
    if (options.stop.stop_requested()) {
        error = {EngineErrorKind::StartFailed, "stopped before the office started"};
        return false;
    }
    std::string why;
    const Reference<css::uno::XComponentContext> local = LocalContext(options.programFolder, why);
    if (!local.is()) {
        error = {EngineErrorKind::StartFailed, why};
        return false;
    }
    const std::string pipe = UniquePipeName();
    if (!process_.Launch(launcher, options.profileParent, pipe, why, options.stop)) {
        error = {EngineErrorKind::StartFailed, why};
        return false;
    }
    // One deadline serves twice: the watchdog kills the office if a connection attempt hangs, and
    // the loop below stops retrying once the time is past.
    const auto deadline = OfficeProcess::Clock::now() + options.startDeadline;
    process_.Arm(deadline);
    try {
        const Reference<css::bridge::XUnoUrlResolver> resolver = css::bridge::UnoUrlResolver::create(local);
        const OUString url = ToOUString("uno:pipe,name=" + pipe + ";urp;StarOffice.ComponentContext");
        // The office needs time to open its pipe, and until then resolve throws
        // NoConnectException. That case alone is retried, every 100 ms; other UNO exceptions leave
        // the loop for the outer handler, which keeps their message.
        while (!remote_.is()) {
            try {
                remote_.set(resolver->resolve(url), UNO_QUERY_THROW);
            } catch (const css::connection::NoConnectException&) {
                if (process_.Exited() || OfficeProcess::Clock::now() >= deadline) break;
                usleep(100'000);
            }
        }
        if (remote_.is()) desktop_ = css::frame::Desktop::create(remote_);
    } catch (const css::uno::Exception& e) {
        why = ToUtf8(e.Message);
    }
    // Without this the start deadline would stay armed and kill a healthy office later.
    process_.Disarm();
    if (!desktop_.is()) {
        DropReferences();
        // No grace period: an office that never connected cannot be asked to quit. Afterwards
        // Started() is false, so a later Quit has no process to end.
        process_.Finish(std::chrono::milliseconds(0));
        error = {EngineErrorKind::StartFailed, why.empty() ? "the office did not accept the connection" : why};
        return false;
    }
    return true;
}

bool UnoEngine::OpenWorkbook(const std::filesystem::path& path, EngineError& error) {
    // Results are collected in locals, so a file that fails to load leaves the current workbook in
    // place as long as the connection holds.
    Reference<css::lang::XComponent> opened;
    Reference<css::sheet::XSpreadsheet> sheet;
    const bool ok = Guarded(error, [&] {
        const css::uno::Sequence<css::beans::PropertyValue> args = Properties({
            Property("Hidden", css::uno::Any(true)),
            Property("AsTemplate", css::uno::Any(true)),
            Property("FilterName", css::uno::Any(OUString("MS Excel 97"))),
            // A form is data: none of its macros run and no links are followed.
            Property("MacroExecutionMode", css::uno::Any(css::document::MacroExecMode::NEVER_EXECUTE)),
            Property("UpdateDocMode", css::uno::Any(css::document::UpdateDocMode::NO_UPDATE)),
        });
        // Loading as a template gives an untitled copy, so the form on disk is not the document
        // being edited. The filter is named outright, which fixes the format to binary Excel
        // instead of leaving it to detection.
        opened = desktop_->loadComponentFromURL(PathUrl(path), "_blank", 0, args);
        const Reference<css::sheet::XSpreadsheetDocument> document(opened, UNO_QUERY_THROW);
        const Reference<css::container::XIndexAccess> sheets(document->getSheets(), UNO_QUERY_THROW);
        if (sheets->getCount() < 1) throw css::uno::RuntimeException("the workbook has no worksheet");
        sheet.set(sheets->getByIndex(0), UNO_QUERY_THROW);
    });
    if (!ok) {
        // The document may have loaded before a later step threw, for example on finding no
        // worksheet. Nothing else refers to it yet, so it is closed here.
        if (opened.is()) {
            try {
                Reference<css::util::XCloseable>(opened, UNO_QUERY_THROW)->close(true);
            } catch (...) {}
        }
        return false;
    }
    // Closes the previous workbook before its references are overwritten; its outcome does not
    // affect the result.
    CloseWorkbook();
    workbook_ = opened;
    worksheet_ = sheet;
    return true;
}

bool UnoEngine::SetCellText(int column, int row, const std::string& text, EngineError& error) {
    // Checked before the subtraction below, so a zero or negative position never reaches the
    // office.
    if (!worksheet_.is() || column < 1 || row < 1) {
        error = {EngineErrorKind::NotReady, "no worksheet"};
        return false;
    }
    return Guarded(error, [&] {
        // Callers count from 1 and UNO from 0: column 3, row 5 becomes position (2, 4), which is
        // cell C5.
        const Reference<css::table::XCell> cell = worksheet_->getCellByPosition(column - 1, row - 1);
        // Set as the cell's text: no number, date or formula recognition.
        Reference<css::text::XTextRange>(cell, UNO_QUERY_THROW)->setString(ToOUString(text));
    });
}

bool UnoEngine::PastePicture(const ReportPicture& picture, int column, int row, double scaleX, double scaleY,
                             EngineError& error) {
    if (!worksheet_.is() || picture.encoded.empty() || column < 1 || row < 1) {
        error = {EngineErrorKind::NotReady, "no worksheet or picture"};
        return false;
    }
    return Guarded(error, [&] {
        const Reference<css::lang::XMultiComponentFactory> factory = remote_->getServiceManager();
        // The encoded bytes are copied into a UNO sequence, and the stream is created in the
        // remote context, so the office reads the picture without needing a file on disk.
        css::uno::Sequence<sal_Int8> bytes(static_cast<sal_Int32>(picture.encoded.size()));
        std::memcpy(bytes.getArray(), picture.encoded.data(), picture.encoded.size());
        const Reference<css::io::XInputStream> stream(
            css::io::SequenceInputStream::createStreamFromSequence(remote_, bytes), UNO_QUERY_THROW);
        const Reference<css::graphic::XGraphicProvider> provider = css::graphic::GraphicProvider::create(remote_);
        const css::uno::Sequence<css::beans::PropertyValue> source =
            Properties({Property("InputStream", css::uno::Any(stream))});
        const Reference<css::graphic::XGraphic> graphic = provider->queryGraphic(source);
        // An unreadable picture gives an empty reference, not an exception; throwing here stops
        // before any shape is created.
        if (!graphic.is()) throw css::uno::RuntimeException("the picture cannot be read");

        const Reference<css::lang::XMultiServiceFactory> documentFactory(workbook_, UNO_QUERY_THROW);
        const Reference<css::drawing::XShape> shape(
            documentFactory->createInstance("com.sun.star.drawing.GraphicObjectShape"), UNO_QUERY_THROW);
        const Reference<css::beans::XPropertySet> shapeProps(shape, UNO_QUERY_THROW);
        shapeProps->setPropertyValue("Graphic", css::uno::Any(graphic));

        // The cell's position gives the shape's top left corner, already in the hundredths of a
        // millimetre that the size below uses.
        const Reference<css::table::XCell> cell = worksheet_->getCellByPosition(column - 1, row - 1);
        const Reference<css::beans::XPropertySet> cellProps(cell, UNO_QUERY_THROW);
        css::awt::Point corner;
        cellProps->getPropertyValue("Position") >>= corner;

        // Pixels at 96 dpi in hundredths of a millimetre.
        const double fx = scaleX != 0 && scaleY != 0 ? scaleX : 1.0;
        // A zero in either scale resets both: 0.5 by 0 gives 1.0 by 1.0, the natural size, not a
        // picture scaled on one side.
        const double fy = scaleX != 0 && scaleY != 0 ? scaleY : 1.0;
        css::awt::Size size;
        // Adding 0.5 makes the cast round to nearest. A width of 100 pixels at scale 0.5 gives 50
        // * 2540 / 96 = 1322.9, plus 0.5 is 1323.4, stored as 1323, or 13.23 mm.
        size.Width = static_cast<sal_Int32>(picture.widthPx * fx * 2540.0 / 96.0 + 0.5);
        size.Height = static_cast<sal_Int32>(picture.heightPx * fy * 2540.0 / 96.0 + 0.5);

        const Reference<css::drawing::XDrawPagesSupplier> pagesSupplier(workbook_, UNO_QUERY_THROW);
        const Reference<css::container::XIndexAccess> pages(pagesSupplier->getDrawPages(), UNO_QUERY_THROW);
        // Calc keeps one draw page per sheet in the same order, so page 0 belongs to the sheet
        // that OpenWorkbook selected.
        const Reference<css::drawing::XShapes> page(pages->getByIndex(0), UNO_QUERY_THROW);
        page->add(shape);
        shape->setSize(size);
        shape->setPosition(corner);
        // Anchors the shape to the cell instead of the page, so that it moves with the cell.
        shapeProps->setPropertyValue("Anchor", css::uno::Any(cell));
    });
}

bool UnoEngine::SaveWorkbookAs(const std::filesystem::path& path, EngineError& error) {
    if (!workbook_.is()) {
        error = {EngineErrorKind::NotReady, "no workbook"};
        return false;
    }
    return Guarded(error, [&] {
        const css::uno::Sequence<css::beans::PropertyValue> args = Properties({
            Property("FilterName", css::uno::Any(OUString("MS Excel 97"))),
            Property("Overwrite", css::uno::Any(true)),
        });
        // storeToURL writes a copy and leaves the open document's own location unchanged, so the
        // workbook can be edited and saved again. An existing file at the path is replaced.
        Reference<css::frame::XStorable>(workbook_, UNO_QUERY_THROW)->storeToURL(PathUrl(path), args);
    });
}

void UnoEngine::CloseWorkbook() {
    if (!workbook_.is()) return;
    EngineError ignored;
    // A local reference carries the document into the close call while the members are cleared
    // first; whatever close does, the engine no longer counts a workbook as open.
    Reference<css::lang::XComponent> workbook = workbook_;
    worksheet_.clear();
    workbook_.clear();
    // Passing true hands ownership to whoever objects to closing, who must then close the document
    // later. If the connection is already gone, Guarded returns without calling the body.
    Guarded(ignored, [&] { Reference<css::util::XCloseable>(workbook, UNO_QUERY_THROW)->close(true); });
}

bool UnoEngine::Quit(EngineError& error) {
    // Makes a second call harmless, including the one from the destructor after an explicit Quit.
    if (!process_.Started()) {
        DropReferences();
        return true;
    }
    bool ok = true;
    if (desktop_.is()) {
        CloseWorkbook();
        EngineError failure;
        // Skipped when the connection was lost earlier; the process is then ended by Finish alone.
        const bool asked = Guarded(failure, [&] { desktop_->terminate(); });
        // The connection usually breaks while terminate returns: that is the office going.
        if (!asked && failure.kind != EngineErrorKind::Lost) {
            error = failure;
            ok = false;
        }
    }
    DropReferences();
    // The grace period is callDeadline capped at ten seconds: 4 s stays 4 s, 30 s becomes 10 s.
    // Finish runs even when terminate failed, so a false result still means the office is gone.
    process_.Finish(options_.callDeadline < std::chrono::milliseconds(10'000) ? options_.callDeadline
                                                                              : std::chrono::milliseconds(10'000));
    return ok;
}

}  // namespace
}  // namespace lkv

extern "C" __attribute__((visibility("default"))) lkv::SpreadsheetEngine* lkv_CreateSpreadsheetEngine(int abiVersion) {
    // A caller built against another interface version gets null before any object is made, since
    // its virtual calls might not match this class.
    if (abiVersion != kSpreadsheetEngineAbi) return nullptr;
    // Exceptions must not cross the C boundary, so a failed construction also becomes null.
    // Creating the engine starts no office; Start does that.
    try {
        return new lkv::UnoEngine();  // owned by the caller's unique_ptr
    } catch (...) {
        return nullptr;
    }
}
