// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapPage.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include "map/MapDlg.h"
#include "map/ResScheme.h"
#include "platform/messages/DebugChannel.h"

namespace lkv {
namespace {

// Sets up the page object the map runs in and decides which navigations go through. The
// constructor injects a script that gives the page its configuration and a function for reporting
// addresses. Navigations reach the host's BeforeNavigate by two routes: main-frame res: requests
// through the navigation filter, and addresses the script prints to the console, recognised by
// this prefix. Clicked web links are handed to the host's openLink, and other requests are
// refused.
constexpr QLatin1StringView kNavigatePrefix("lkv-navigate ");

QWebEngineScript NavigateHook(const QByteArray& configJson) {
    QWebEngineScript hook;
    hook.setName(QString::fromLatin1(kNavigateHookName));
    // Document creation comes before the page's own scripts, so both globals exist when those run.
    // They must be in the main world, because page scripts cannot see globals of an isolated one.
    hook.setInjectionPoint(QWebEngineScript::DocumentCreation);
    hook.setWorldId(QWebEngineScript::MainWorld);
    hook.setRunsOnSubFrames(false);
    // Both markers are filled by one arg call. Chained calls would search the inserted JSON too,
    // so a tile URL containing "%2F" would have its "%2" replaced by the prefix.
    hook.setSourceCode(QStringLiteral("var lkvMapConfig = %1;\n"
                                      "function lkvBeforeNavigate(url) { console.log('%2' + String(url)); }\n")
                           .arg(QString::fromUtf8(configJson), kNavigatePrefix));
    return hook;
}

}  // namespace

MapPage::MapPage(QWebEngineProfile* profile, MapDlg& host, const QByteArray& configJson)
    : QWebEnginePage(profile), host_(host) {
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    scripts().insert(NavigateHook(configJson));
}

bool MapPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // A res: address in a subframe fails this test and is refused below like any other.
    const bool ours = url.scheme().compare(QLatin1String(kResScheme), Qt::CaseInsensitive) == 0;
    if (isMainFrame && ours) {
        host_.BeforeNavigate(url.toString());
        return true;
    }
    const QString scheme = url.scheme().toLower();
    if (type == NavigationTypeLinkClicked && (scheme == u"http" || scheme == u"https") && host_.openLink)
        host_.openLink(url);
    // Nothing else replaces the page: not a link, not a dropped file.
    return false;
}

// With no page returned, the engine drops the request for a new window.
QWebEnginePage* MapPage::createWindow(WebWindowType) { return nullptr; }

void MapPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                       const QString& source) {
    // All three must match: the hook's console.log arrives at info level with the script's name as
    // source. A line the page itself logs with the same prefix has another source and only reaches
    // the debug channel.
    if (level == InfoMessageLevel && message.startsWith(kNavigatePrefix) &&
        source == QStringLiteral("userscript:") + QString::fromLatin1(kNavigateHookName)) {
        host_.BeforeNavigate(message.mid(kNavigatePrefix.size()));
        return;
    }
    DebugLine("map page: " + message.toStdString() + " (" + source.toStdString() + ":" + std::to_string(line) + ")");
}

void MapPage::javaScriptAlert(const QUrl&, const QString&) {}
bool MapPage::javaScriptConfirm(const QUrl&, const QString&) { return false; }
bool MapPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) { return false; }

}  // namespace lkv
