# The menu's pages: inventory, heroes and skills, shop and chests, daily rewards, and their popups.
target_sources(drovask_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChangeHero.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CharacterItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChestLoot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComparableItemPlate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComparablePopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DailyRewardItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DisassemblePopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InventoryController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InventoryFilterButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageScroll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PagesConsole.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PendingAd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopUpDailyRewards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PromoSlider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShopBuyCoinsForCrystals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShopPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkillPanellSkillPlate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkillsPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SwitchPlayerSkin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIItem.cpp)
