#pragma once
// Node numbers tie the tree to the text: a tree node's NodeNumber is its
// 1-based place in document order among the non-text nodes below the top node,
// and a place in the text is numbered by the openings before it: the "<" that
// start a tag (not "</"), a comment, a processing instruction, a CDATA section
// or the document type; a "<" inside a comment, an instruction, a CDATA section
// or the internal subset opens nothing. Both sides are counted afresh on each
// call.

#include "platform/treestore.h"

#include <QString>
#include <cstdint>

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
bool IsUnnumberedType(int type);
