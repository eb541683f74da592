// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map host's page: only res: documents load in it, clicked web links go
// to the user's browser, no windows or dialogs open, and the injected hook
// reports the navigations that never reach the navigation filter
// ("javascript:" addresses).

#include <QWebEnginePage>

namespace lkv {

class MapDlg;

inline constexpr char kNavigateHookName[] = "lkv-navigate-hook";

class MapPage final : public QWebEnginePage {
    Q_OBJECT
  public:
    MapPage(QWebEngineProfile* profile, MapDlg& host, const QByteArray& configJson);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                          QString* result) override;

  private:
    MapDlg& host_;
};

}  // namespace lkv
