# The bot's answers to the battle screens and the headless campaign run.
target_sources(drovask_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BotScreens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CampaignRunner.cpp)
