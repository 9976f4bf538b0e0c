#pragma once
// What the browser view and its web engine say to each other. The engine
// lives in a module of its own (src/webengine/), loaded the first time a
// browser view shows: a program that never shows one never loads the engine
// nor the drawing libraries it brings. Only virtual calls cross between the
// two, so the module needs no symbol of the program.

class QUrl;
class QWidget;

// The browser view's side.
class WebEngineHost {
public:
    // Whether the page may load or go to `url`.
    virtual bool Allowed(const QUrl& url) const = 0;
    // A request or navigation that was refused.
    virtual void Refused(const QUrl& url) = 0;
    // The page finished loading, or its process ended (`crashed`: not as asked).
    virtual void Loaded() = 0;
    virtual void PageProcessEnded(bool crashed) = 0;

protected:
    ~WebEngineHost() = default;
};

// The engine's side: a view that runs no scripts nor plug-ins and reaches
// nothing but what its host allows.
class WebEngineFrame {
public:
    virtual ~WebEngineFrame() = default;
    virtual QWidget* View() = 0;
    virtual void Load(const QUrl& url) = 0;
};

// The module's one entry point, by this name.
using MakeWebEngineFrame = WebEngineFrame* (*)(WebEngineHost& host, QWidget* parent);
inline constexpr char kMakeWebEngineFrame[] = "QnMakeWebEngineFrame";
