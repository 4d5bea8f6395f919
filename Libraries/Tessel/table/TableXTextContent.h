// TableXTextContent, the text of a cell, measured through the host's text size calculator.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/impl/FormattedText.h>
#include <Tessel/table/ITableXTextSizeCalculator.h>
#include <Tessel/table/TableXAbstractContent.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>
#include <string>

namespace JXV::worksheet::model::tableX {

// The text of a cell, measured through the host's text size calculator. Always held by shared
// pointer: it hands itself to the calculator. A clone shares its formatted text with the source, so a
// text change made through either reaches both.
class JXV_TESSEL_EXPORT TableXTextContent : public TableXAbstractContent,
                                            public std::enable_shared_from_this<TableXTextContent>,
                                            private FormattedText::TextListener
{
public:
    static const std::string s_objectTypeID;

    TableXTextContent();
    // For reading a stored content that holds its formatted text: no default text is made, since
    // the stored one replaces it; reading always leaves the content with a text.
    struct AwaitingText
    {
    };
    explicit TableXTextContent(AwaitingText);
    ~TableXTextContent() override;

    const std::string& objectTypeID() const override;
    bool operator==(const serialization::ISerializationObject& other) const override;
    bool operator!=(const serialization::ISerializationObject& other) const override;
    std::shared_ptr<ITableXContent> clone() const override;
    std::string contentType() const override;
    bool operator==(const ITableXContent& other) const override;
    using TableXAbstractContent::operator!=;

    const std::shared_ptr<FormattedText>& formattedText() const { return m_formattedText; }
    // Held weakly: the host owns it.
    void setTextSizeCalculator(const std::shared_ptr<const ITableXTextSizeCalculator>& calculator);

    // With the calculator: its height, its ideal width (never below the minimum width) and its
    // minimum width; without it: the box height, the box width and 0.5.
    void updateIdealHeight() override;
    void updateIdealWidth() override;
    void updateMinWidth() override;

    // The height at that width, asked each time; without a calculator the box height.
    double heightForWidth(double width);
    // Listens to the present formatted text's text changes: as its one direct listener, or through its
    // signal when another content (a clone) already is.
    void connectSignals();
    void initAfterDeserialization() override;

private:
    TableXTextContent(const TableXTextContent& other);

    std::shared_ptr<const ITableXTextSizeCalculator> calculator() const;
    void setFormattedText(const std::shared_ptr<FormattedText>& text);
    void formattedTextChanged() override;
    void textChanged();
    // Lets go of the text it hears directly.
    void releaseText();

    std::shared_ptr<FormattedText> m_formattedText = std::make_shared<FormattedText>();
    serialization::MemberProperty<&TableXTextContent::m_formattedText, &TableXTextContent::setFormattedText>
        m_formattedTextProperty{this, "formattedText"};
    std::weak_ptr<const ITableXTextSizeCalculator> m_textSizeCalculator;
    nod::scoped_connection m_textConnection;
};

} // namespace JXV::worksheet::model::tableX
