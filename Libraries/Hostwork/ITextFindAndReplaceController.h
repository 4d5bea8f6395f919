// ITextFindAndReplaceController, the host's search over the open worksheet's texts for the find dialog.
#pragma once

#include <QString>

namespace JXV::Hostwork {

// The host's search over the texts of the open worksheet, driven by the find-and-replace dialog.
class ITextFindAndReplaceController
{
public:
    virtual ~ITextFindAndReplaceController() = default;

    // Starts a new search; afterwards the controller holds its results.
    virtual void find(const QString& text, bool wholeWordsOnly) = 0;
    // Goes to the next result; true when the search ran past the end and started again at the top.
    virtual bool findNext() = 0;
    virtual int resultCount() = 0;
    // Replaces the current result; true when the search then ran past the end and started again.
    virtual bool replaceCurrent(const QString& replacement) = 0;
    virtual void replaceAll(const QString& replacement) = 0;
};

} // namespace JXV::Hostwork
