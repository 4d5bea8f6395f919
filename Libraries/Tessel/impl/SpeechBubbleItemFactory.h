#pragma once

#include <Tessel/AbstractTextBoxItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/SpeechBubbleItem.h>
#include <Tessel/impl/TextBoxFamilyFactory.h>

namespace JXV::worksheet::model {

// Makes "SPEECHBUBBLE_ITEM" nodes; the serialization factory of "SpeechBubbleItem".
class JXV_TESSEL_EXPORT SpeechBubbleItemFactory : public TextBoxFamilyFactory<SpeechBubbleItem, AbstractTextBoxItemFactory>
{
public:
    using TextBoxFamilyFactory::TextBoxFamilyFactory;
};

} // namespace JXV::worksheet::model
