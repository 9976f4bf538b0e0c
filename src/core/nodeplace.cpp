/*
 * Records where a node stands by climbing its parents, then finds that place again by walking down
 * a tree one level per step. StepOf and Matches serve both directions, so the siblings counted on
 * the way up are the ones skipped on the way down.
 */
#include "core/nodeplace.h"

#include "core/nodekeys.h"

#include <algorithm>

namespace {

NodePlace::Step StepOf(TreeNode node)
{
    NodePlace::Step step;
    step.kind = GetKeyType(node);
    switch (step.kind) {
    case NODE_TEXT:
    case NODE_CDATA_SECTION:
    case NODE_COMMENT:
        break;
    default:
        step.name = node.Text();
        break;
    }
    return step;
}

bool Matches(TreeNode node, const NodePlace::Step& step)
{
    const NodePlace::Step own = StepOf(node);
    return own.kind == step.kind && own.name == step.name;
}

}  // namespace

NodePlace PlaceOfNode(TreeNode node)
{
    NodePlace place;
    for (TreeNode n = node; n; n = n.Parent()) {
        NodePlace::Step step = StepOf(n);
        for (TreeNode s = n.Previous(); s; s = s.Previous())
            if (Matches(s, step))
                ++step.before;
        place.steps.push_back(std::move(step));
    }
    // The climb gathers the node first and its top-level ancestor last; NodeAtPlace reads the
    // steps from the top down.
    std::reverse(place.steps.begin(), place.steps.end());
    return place;
}

TreeNode NodeAtPlace(const TreeStore& tree, const NodePlace& place)
{
    TreeNode found;
    TreeNode first = tree.Root();
    for (const NodePlace::Step& step : place.steps) {
        TreeNode here;
        int before = step.before;
        for (TreeNode s = first; s; s = s.Next()) {
            // The count falls only on a match, since Matches is tested first: with before = 2, two
            // matching siblings pass and the third is taken.
            if (Matches(s, step) && before-- == 0) {
                here = s;
                break;
            }
        }
        if (!here)
            break;
        found = here;
        first = found.Child();
    }
    return found;
}
