#pragma once
// The names of a document window's views, the one spelling every folder
// uses: the view code a window keeps in miPopupContext (the view the user
// last worked in, which the menus' commands and the node editor act on) and
// the keys of the view tab strip tbsXML (stored with the tabs and read back
// by SelectedTabKey and SelectTab).

#include <QString>
#include <cstdint>

namespace PopupContext {
constexpr int16_t kNone = 0;  // nothing yet
constexpr int16_t kTree = 1;
constexpr int16_t kList = 2;
constexpr int16_t kTable = 3;
constexpr int16_t kText = 4;
constexpr int16_t kSchema = 5;
constexpr int16_t kBrowser = 6;
constexpr int16_t kCompact = 7;
}  // namespace PopupContext

// The part of the compact view in command while the view code is kCompact
// (a schema window's miCVPopupContext).
namespace CompactPart {
constexpr int16_t kNone = 0;
constexpr int16_t kTree = 1;  // the sample tree
constexpr int16_t kList = 2;  // the compact list
}  // namespace CompactPart

namespace TabKey {
inline const QString kList = QStringLiteral("listview");
inline const QString kText = QStringLiteral("textview");
inline const QString kTable = QStringLiteral("tableview");
inline const QString kBrowser = QStringLiteral("browserview");
inline const QString kSchema = QStringLiteral("schema");  // XML windows
inline const QString kCompact = QStringLiteral("compactview");  // schema windows
}  // namespace TabKey
