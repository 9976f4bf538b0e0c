#pragma once
// The one error type of the program: a number and a description, as the
// controls and services of the platform layer raise them.

#include <QString>
#include <exception>
#include <string>

namespace ErrNo {
// Numbers the rules of the system test for; keep them as they are.
constexpr int None = 0;
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int DeviceIO = 57;
constexpr int FileAlreadyExists = 58;
constexpr int BadFileName = 52;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int ObjectNotSet = 91;
constexpr int InvalidPropertyValue = 380;
constexpr int ObjectRequired = 424;
constexpr int NoSuchMember = 438;      // the object has no member of that name
constexpr int Cancel = 32755;          // common dialog: the user chose Cancel
constexpr int IndexOutOfBounds = 35600; // list control: an item index out of range
constexpr int ElementNotFound = 35601; // tree/list control: key or index not found
constexpr int KeyNotUnique = 35602;    // tree/list control: key already in the collection
constexpr int Automation = 440;        // a failure inside a library call
}  // namespace ErrNo

class AppError : public std::exception {
public:
    AppError(int number, QString description)
        : m_number(number), m_description(std::move(description)),
          m_what(m_description.toStdString()) {}

    int Number() const { return m_number; }
    const QString& Description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

    // The description the platform gives a number when the raiser names none.
    static QString StandardDescription(int number);
    static AppError FromNumber(int number) { return AppError(number, StandardDescription(number)); }
    // Any other exception that escapes a library call, as one of ours.
    static AppError FromStd(const std::exception& e);

private:
    int m_number;
    QString m_description;
    std::string m_what;
};
