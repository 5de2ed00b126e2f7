/*
 * Puts the UI component types into the content loader's registry and then brings up the UI system,
 * so one call is enough for a game to load and draw its interface. A static flag limits the work
 * to the first call.
 */
#include "engine/ui/UITypes.h"

#include "engine/content/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/MinimapView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchLookArea.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VirtualButton.h"

namespace eng {

void RegisterUITypes() {
    static bool done = false;
    if (done) return;
    // Raised before the work, so a call made during registration returns at once.
    done = true;
    Types::Register<RectTransform>();
    Types::Register<Canvas>();
    Types::Register<CanvasScaler>();
    Types::Register<CanvasGroup>();
    Types::Register<RectMask>();
    // Content finds this type as Image, which differs from the C++ class name, so the name is
    // given here.
    Types::Register<UIImage>("Image");
    Types::Register<Text>();
    Types::Register<Button>();
    Types::Register<Toggle>();
    Types::Register<ToggleGroup>();
    Types::Register<Slider>();
    Types::Register<ScrollRect>();
    Types::Register<Joystick>();
    Types::Register<MinimapView>();
    Types::Register<TouchLookArea>();
    Types::Register<VirtualButton>();
    Types::Register<FocusNavigator>();
    UISystem::Get();  // a game that has UI types draws them
}

}  // namespace eng
