# The advanced tooltips, compiled into Vistrel.
set(VISTREL_ADVANCED_TOOLTIP_SOURCES
  AdvancedToolTips/impl/AdvancedToolTipConfig.cpp
  AdvancedToolTips/impl/AdvancedToolTipManager.cpp
  AdvancedToolTips/impl/AdvancedToolTipPreviewWidget.cpp
  AdvancedToolTips/impl/AdvancedToolTipPushButton.cpp
  AdvancedToolTips/impl/AdvancedToolTipRegistration.cpp
  AdvancedToolTips/impl/AdvancedToolTipWidgetController.cpp
  AdvancedToolTips/impl/FileBasedAdvancedToolTipDataSource.cpp
  AdvancedToolTips/impl/MouseOverEventFilter.cpp
)
