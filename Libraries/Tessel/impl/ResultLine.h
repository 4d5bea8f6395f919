#pragma once

#include <Tessel/ITextLineEditorState.h>
#include <Tessel/ITextLineItem.h>

#include <Plinth/INode.h>

#include <QList>
#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// The solution a calculation item reads from its result line: the line's text or equation, or
// nothing when the node is no text line, has no state or holds no text.
inline QList<QString> resultLineSolutions(const std::shared_ptr<INode>& node)
{
    const auto line = std::dynamic_pointer_cast<ITextLineItem>(node);
    const auto state = line ? line->state() : nullptr;
    if (!state)
        return {};
    QString content = state->contentText();
    if (content.isEmpty())
        return {};
    return {content};
}

} // namespace JXV::worksheet::model
