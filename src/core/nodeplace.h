#pragma once
// A node's place in a tree, told by what the document holds rather than by
// keys: from the top level down, at each level the node's kind, its name and
// how many siblings of that kind and name stand before it. A tree built anew
// from the same text (an undo, a re-parse) has new keys, but finds the node
// again by its place, whatever characters its names hold.

#include "platform/treestore.h"
#include "platform/xmldom.h"

#include <QString>
#include <cstdint>
#include <vector>

struct NodePlace {
    struct Step {
        XmlNodeType kind = NODE_INVALID;  // the node kind its key carries (none: the root)
        QString name;      // its caption; "" for a text, CDATA section or comment, whose caption is its content
        int before = 0;    // siblings of that kind and name before it
        bool operator==(const Step&) const = default;
    };
    std::vector<Step> steps;  // empty: no node
    bool operator==(const NodePlace&) const = default;
};

// The place of a node (no steps for nothing).
NodePlace PlaceOfNode(TreeNode node);
// The node at that place in the tree or, where the place is no longer there,
// the nearest node above it that is; nothing when not even its top-level
// node is there.
TreeNode NodeAtPlace(const TreeStore& tree, const NodePlace& place);
