#pragma once
// What every test shares: the offscreen application, a fresh settings folder
// and a scripted responder for the program's dialogs, made anew for each test.

#include "platform/interaction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

// Answers the program's prompts from a script, in order, and records each
// prompt. A message box with only an OK button needs no scripted answer; any
// other prompt without one, and any scripted answer left unused at the end of
// the test, fails the test.
class ScriptedResponder : public Responder {
public:
    // Scripted answers, consumed in the order given.
    ScriptedResponder& Button(int button);                    // a message box
    // A message box answered after `whileAsked` has looked at the program
    // as it stands while the box is shown.
    ScriptedResponder& Button(int button, std::function<void()> whileAsked);
    ScriptedResponder& Text(const QString& text);             // an input box
    ScriptedResponder& File(const QString& path, int filterIndex = 0);  // a file dialog
    ScriptedResponder& Colour(int colour);                    // a colour dialog
    ScriptedResponder& Cancel();                              // any dialog
    ScriptedResponder& Form(std::function<int(QDialog&)> action);  // a modal form

    Answer Respond(const Prompt& prompt, QDialog* form) override;
    void Beep() override { ++beeps; }

    QList<Prompt> prompts;   // every prompt, in order
    int beeps = 0;
    QStringList problems;    // unanswered prompts and mismatched answers

    // The prompts that were message boxes, and their texts.
    QList<Prompt> Messages() const;
    QStringList MessageTexts() const;
    std::size_t Pending() const { return m_script.size(); }

private:
    struct Scripted {
        enum class Kind { Button, Text, File, Colour, Cancel, Form } kind;
        Answer answer;
        std::function<void()> whileAsked{};
    };
    std::deque<Scripted> m_script;
};

// The responder of the running test.
ScriptedResponder& Responder();
// A folder private to the running test, removed after it.
QString TestDir();
// The path of a file in tests/fixtures.
QString FixturePath(const QString& name);
// Writes the bytes to a file (failing the test when it cannot); reads a whole
// file ("" when it cannot be read).
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// While it lives, no file this process writes can grow past `bytes`: a write
// beyond that fails as on a disk that is full (the system's file size limit;
// its signal is ignored meanwhile). Keep it around the one write under test.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_old = 0;
    void (*m_oldHandler)(int) = nullptr;
};
