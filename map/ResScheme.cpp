// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/ResScheme.h"

#include <QBuffer>
#include <QFile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "platform/resmodule/ModuleHandle.h"
#include "platform/resmodule/ResourceModule.h"

namespace lkv {
namespace {

// Answers the page's res: requests. A request goes from requestStarted to ResolveResUrl, which
// splits the address into host, type and name and lets the host choose between files built into
// the program and the loaded resource module. Either source returns the bytes with a MIME type, or
// nothing, which fails the job as not found.
constexpr std::uint16_t kMaxResourceNumber = 0xFFFF;

// The name's ending is tried before the resource type, so "a.css" is a style sheet whatever its
// type. Numbered resources have no ending and depend on the type: "322" of type HTML becomes
// text/html.
QByteArray MimeTypeOf(const QString& name, const QString& type) {
    const QString lower = name.toLower();
    if (lower.endsWith(u".js")) return "text/javascript";
    if (lower.endsWith(u".css")) return "text/css";
    if (lower.endsWith(u".png") || type.compare(u"PNG", Qt::CaseInsensitive) == 0) return "image/png";
    if (lower.endsWith(u".html") || lower.endsWith(u".htm") || type.compare(u"HTML", Qt::CaseInsensitive) == 0)
        return "text/html";
    return "text/plain";
}

std::optional<std::uint16_t> ResourceNumber(const QString& name) {
    QString digits = name.startsWith(u'#') ? name.mid(1) : name;
    bool ok = false;
    const uint n = digits.toUInt(&ok);
    // "#240" and "240" both give 240. For 0, 65536 or "logo" there is no number, and
    // ModuleResource then looks the text up as a name.
    if (!ok || n == 0 || n > kMaxResourceNumber) return std::nullopt;
    return static_cast<std::uint16_t>(n);
}

// The program carries its page and Leaflet; anything else it does not serve.
std::optional<ResContent> ProgramResource(const QString& type, const QString& name) {
    QString file;
    if (type.compare(u"HTML", Qt::CaseInsensitive) == 0 && ResourceNumber(name) == 322) {
        file = QStringLiteral(":/lkv/map/322.html");
    } else if (type.compare(u"LEAFLET", Qt::CaseInsensitive) == 0 && !name.contains(u"..")) {
        // The name may contain slashes, and the ".." test above keeps it below this folder. Qt
        // resource paths are case-sensitive, so the files must be stored under lower-case names.
        file = QStringLiteral(":/lkv/map/leaflet/") + name.toLower();
    } else {
        return std::nullopt;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    return ResContent{in.readAll(), MimeTypeOf(name, type)};
}

std::optional<ResContent> ModuleResource(const ResourceModule* module, const QString& type, const QString& name) {
    if (!module) return std::nullopt;
    const ResourceName typeName = type.compare(u"HTML", Qt::CaseInsensitive) == 0
                                      ? ResourceName{kRtHtml}
                                      : ResourceName{type.toUpper().toStdU16String()};
    const std::optional<std::uint16_t> number = ResourceNumber(name);
    // String names are upper-cased because Windows resource compilers store them that way.
    const ResourceName resName = number ? ResourceName{*number} : ResourceName{name.toUpper().toStdU16String()};
    const auto data = module->Find(typeName, resName, kLangNeutral);
    if (!data) return std::nullopt;
    // This constructor copies the bytes, so the reply does not depend on the module's memory.
    return ResContent{QByteArray(reinterpret_cast<const char*>(data->data()), static_cast<qsizetype>(data->size())),
                      MimeTypeOf(name, type)};
}

}  // namespace

void RegisterResScheme() {
    QWebEngineUrlScheme scheme(kResScheme);
    // Host syntax makes the module name the URL's host, which ResolveResUrl relies on, and allows
    // no port.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure, but not local: a local scheme's page may not load web tiles.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

std::optional<ResContent> ResolveResUrl(const QUrl& url, const ResourceModule* module) {
    if (url.scheme().compare(QLatin1String(kResScheme), Qt::CaseInsensitive) != 0) return std::nullopt;
    const QString host = url.host().toLower();
    QStringList segments = url.path().split(u'/', Qt::SkipEmptyParts);
    // URL parsing cuts "#240" off the path, so it is put back as the last segment: "/PNG/#240"
    // becomes type "PNG" and name "#240".
    if (url.hasFragment() && !url.fragment().isEmpty()) segments.append(u'#' + url.fragment());
    if (segments.isEmpty()) return std::nullopt;
    const QString type = segments.size() == 1 ? QStringLiteral("HTML") : segments.front();
    // Everything after the type belongs to the name: "/LEAFLET/images/a.png" gives "images/a.png".
    // A single segment, as in "/322", is a name of type HTML.
    const QString name = segments.size() == 1 ? segments.front() : segments.mid(1).join(u'/');

    if (host == u"lkv-20-player.exe") return ProgramResource(type, name);
    if (host == u"trailboxres.dll") return ModuleResource(module, type, name);
    return std::nullopt;
}

void ResSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    std::optional<ResContent> content = ResolveResUrl(job->requestUrl(), ProcessResourceModule());
    if (!content) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The engine reads the buffer after this function has returned, so the job owns it and deletes
    // it with itself.
    auto* buffer = new QBuffer(job);
    buffer->setData(content->data);
    buffer->open(QIODevice::ReadOnly);
    job->reply(content->mimeType, buffer);
}

}  // namespace lkv
