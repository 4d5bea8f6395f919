/*
 * Collects the solution texts of an item by walking the tree below it. The abstract base holds the
 * item and offers no incorrect solutions; the default provider adds the recursive walk.
 */
#include <Tessel/DefaultSolutionProvider.h>

#include <Tessel/ITextLineItem.h>

namespace JXV::worksheet::model {

// The item is kept by reference, so it must outlive the provider.
AbstractSolutionProvider::AbstractSolutionProvider(const IItem& item) : m_item(item) {}

AbstractSolutionProvider::~AbstractSolutionProvider() = default;

const IItem& AbstractSolutionProvider::item() const
{
    return m_item;
}

std::vector<QString> AbstractSolutionProvider::createIncorrectSolutions(int, const std::vector<QString>&) const
{
    return {};
}

DefaultSolutionProvider::DefaultSolutionProvider(const IItem& item) : AbstractSolutionProvider(item) {}

DefaultSolutionProvider::~DefaultSolutionProvider() = default;

std::vector<QString> DefaultSolutionProvider::solutions() const
{
    return solutionsForItemRecursive(item());
}

std::vector<QString> DefaultSolutionProvider::solutionsForItemRecursive(const IItem& item) const
{
    std::vector<QString> result;
    const auto hierarchy = item.hierarchy();
    if (!hierarchy)
        return result;
    // The count is read again before every step: a child list may change while it is walked.
    for (std::size_t index = 0; index < hierarchy->childCount(); ++index) {
        const auto child = std::dynamic_pointer_cast<IItem>(hierarchy->child(index));
        // A child that is not an item is skipped together with whatever lies beneath it.
        if (!child)
            continue;
        const std::vector<QString> below = solutionsForItemRecursive(*child);
        // Texts from below a child go in before the child's own text, so a line with one nested
        // line yields the nested text first. The item the walk starts from contributes no text
        // itself.
        result.insert(result.end(), below.begin(), below.end());
        if (const auto line = std::dynamic_pointer_cast<ITextLineItem>(child); line && line->hasSolutions())
            if (const auto state = line->state())
                result.push_back(state->contentText());
    }
    return result;
}

} // namespace JXV::worksheet::model
