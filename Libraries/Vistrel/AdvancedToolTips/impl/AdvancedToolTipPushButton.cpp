// The library's own instance of the mix-in, over the tagged push button.

#include <Vistrel/AdvancedToolTips/AdvancedToolTipWidget.h>
#include <Vistrel/TaggedPushButton.h>

template class JXV::AdvancedToolTipWidget<JXV::uibase::TaggedPushButton>;
