// The toolbar gallery -show knows: toolbar, floating-toolbar, table-picker, find-replace, hyperlinks.
#pragma once

#include <Core/IObjectRegistry.h>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace JXV::worksheet::model {
class INode;
}

namespace JXV::Host {

// The toolbar gallery -show knows: toolbar, floating-toolbar, table-picker, find-replace, hyperlinks.
QStringList toolbarShowcaseNames();

// What is shown: the widget that owns everything, and the one whose picture is taken (a window of
// its own for the floating toolbar and the picker's grid).
struct ToolbarShowcase
{
    std::unique_ptr<QWidget> owner;
    QPointer<QWidget> picture;
};

// The named widget with sample content. find-replace and hyperlinks work on the document when one is
// given (-open), registering the host's item helper and context help; without one they show samples.
// No owner for other names.
ToolbarShowcase makeToolbarShowcase(const QString& name, const std::shared_ptr<IObjectRegistry>& registry,
                                    const std::shared_ptr<worksheet::model::INode>& document);

} // namespace JXV::Host
