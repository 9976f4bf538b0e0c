#pragma once
// Node numbers tie the tree to the text: a tree node's NodeNumber is its
// 1-based place in document order among the non-text nodes below the top node,
// and a place in the text is numbered by the openings before it: the "<" that
// start a tag (not "</"), a comment, a processing instruction, a CDATA section
// or the document type; a "<" inside a comment, an instruction, a CDATA section
// or the internal subset opens nothing. Both sides are counted afresh on each
// call.

#include "platform/treestore.h"
#include "platform/xmldom.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// The number of non-text nodes below `node` at any depth (itself not counted).
int32_t GetAllChildNodeNumber(TreeNode node);
// The node's NodeNumber; a text node gets the number of the next non-text node.
// 0 for nothing. The walk up stops at the node whose key is gsCurrentFile.
int32_t GetBeforeNodeNumber(TreeNode node);
// The node below `top` whose number is `number` (1 or less: the first), or nothing.
TreeNode GetNodeByNumber(int32_t number, TreeNode top);
// The number of openings among the first `position` characters.
int32_t GetNodeNumByTextPosition(const QString& text, int32_t position);
// The 1-based position of the number-th opening, or 0.
int32_t GetTextPositionByNodeNum(const QString& text, int32_t number);

// Node types that take no number of their own: text nodes, and entity
// references, which the text writes as "&name;" without a "<".
bool IsUnnumberedType(XmlNodeType type);

// The caret's node found without counting afresh: GetNodeNumByTextPosition
// and GetNodeByNumber answered from tables built once per text and once per
// shape of the tree, then searched by halves (the text's) or indexed (the
// tree's). The owner tells it when the text changes (InvalidateText); the
// tree's table follows the store's ShapeVersion by itself.
class NodeNumberIndex {
public:
    // GetNodeNumByTextPosition(text, position), for the text last given since
    // InvalidateText.
    int32_t NodeNumAt(const QString& text, int32_t position);
    // The same for a text of `size` characters read by `text` only when the
    // tables are to be built.
    int32_t NodeNumAt(qsizetype size, const std::function<QString()>& text, int32_t position);
    // The same for a text read as its UTF-8 bytes (`size`: its characters,
    // in UTF-16 units).
    int32_t NodeNumAtUtf8(qsizetype size, const std::function<QByteArray()>& utf8, int32_t position);
    // GetTextPositionByNodeNum(text, number) from the same table.
    int32_t TextPositionOfUtf8(qsizetype size, const std::function<QByteArray()>& utf8, int32_t number);
    // GetNodeByNumber(number, top), without the report of an error.
    TreeNode NodeByNumber(int32_t number, TreeNode top);
    void InvalidateText() { m_textValid = false; }

private:
    void BuildText(const QString& text);
    void ResetUtf8(qsizetype size);
    // Scans on until an opening at or past `untilUnits` or the
    // `untilCount`th opening is in the tables, or to the end.
    void ScanUtf8(const QByteArray& utf8, int32_t untilUnits, std::size_t untilCount);
    int32_t Lookup(qsizetype size, int32_t position) const;
    bool m_textValid = false;
    qsizetype m_textSize = -1;
    bool m_blank = true;
    std::vector<int32_t> m_openings;  // offsets of the openings, ascending
    std::vector<int32_t> m_closings;  // offsets of the "<" of each "</" the scan passes
    // How far a pane's text is scanned: all of it, or from the byte of the
    // last opening found (m_lastOpeningByte), offsets counted in units up to
    // m_unitByte.
    bool m_scanDone = true;
    qsizetype m_scanByte = 0;
    qsizetype m_lastOpeningByte = -1;
    qsizetype m_unitByte = 0;
    int32_t m_units = 0;
    const TreeStore* m_store = nullptr;
    uint64_t m_shape = 0;
    uint32_t m_top = 0;
    std::vector<uint32_t> m_nodes;  // the numbered nodes below the top, in order
};
