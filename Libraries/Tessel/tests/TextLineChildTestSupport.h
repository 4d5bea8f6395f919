#pragma once

// Child text lines of the items that read their tasks from them, made directly as the host makes
// them: a text or an equation, a visibility, or no state; and nodes of other kinds between them.

#include "ItemModelTestSupport.h"

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/ItemVisibility.h>
#include <Tessel/impl/TextLineEditorEquationState.h>
#include <Tessel/impl/TextLineEditorTextState.h>
#include <Tessel/impl/TextLineItem.h>

#include <Plinth/impl/DefaultComponents.h>

#include <QString>

#include <memory>
#include <vector>

namespace JXV::worksheet::model::test {

// A text line that has lost its editor state.
class StatelessTextLineChild : public TextLineItem
{
public:
    std::shared_ptr<ITextLineEditorState> state() const override { return nullptr; }
};

struct LineChild
{
    enum Form
    {
        Text,
        Equation,
        NoState,
        Page,
        OtherItem
    };
    Form form;
    QString content;
    ItemVisibility visibility = ItemVisibility::Always;
};

inline LineChild shownTaskLine(const char* content)
{
    return {LineChild::Text, content, ItemVisibility::Always};
}

inline LineChild resultTaskLine(const char* content)
{
    return {LineChild::Text, content, ItemVisibility::ResultOnly};
}

// A text line with the content as its text.
inline std::shared_ptr<TextLineItem> makeChildTextLine(const QString& content, ItemVisibility visibility)
{
    auto line = std::make_shared<TextLineItem>();
    auto state = std::make_shared<TextLineEditorTextState>();
    state->setText(content);
    line->setState(state);
    line->setVisibility(visibility);
    installDefaultComponents(line);
    return line;
}

inline std::shared_ptr<INode> makeLineChild(const LineChild& child, const ModelServices& services)
{
    switch (child.form) {
    case LineChild::Text:
        return makeChildTextLine(child.content, child.visibility);
    case LineChild::Equation: {
        auto line = std::make_shared<TextLineItem>();
        auto state = std::make_shared<TextLineEditorEquationState>();
        state->setEquation(child.content);
        line->setState(state);
        line->setVisibility(child.visibility);
        installDefaultComponents(line);
        return line;
    }
    case LineChild::NoState: {
        auto line = std::make_shared<StatelessTextLineChild>();
        line->setVisibility(child.visibility);
        installDefaultComponents(line);
        return line;
    }
    case LineChild::Page:
        return services.create<INode>("DOCUMENTPAGE");
    case LineChild::OtherItem:
        return AbstractItemFactory::s_createItem();
    }
    return nullptr;
}

inline void appendLineChildren(INode& item, const std::vector<LineChild>& children, const ModelServices& services)
{
    for (const LineChild& child : children)
        item.hierarchy()->appendChild(makeLineChild(child, services));
}

} // namespace JXV::worksheet::model::test
