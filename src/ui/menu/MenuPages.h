#pragma once
// Mounts the inventory, heroes, skills and shop pages into the menu's page slots (MountMenuPage), with
// their attention marks on the bottom menu and their hero figures shown only while their page is in view.
/// Once at start-up, before "MainMenu" is first built.
void RegisterMenuPages();
