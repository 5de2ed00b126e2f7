#pragma once
// Language switches for labels, 3D texts and pictures whose words the art carries.
#include <array>
#include <memory>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LanguageManager.h"

// "\n" (backslash, n) and every "*" in template texts become line breaks.
std::string FormatLanguageText(const std::string& text);

class LanguageTextComponent : public eng::Component {
public:
    eng::Handle<eng::Text> mText;
    std::string ChineseText;
    std::string EnglishText;
    // Chinese template words and what is shown instead.
    std::array<std::string, 6> TextArr{"对", "不", "加载", "戏", "附件", "范围"};
    std::array<std::string, 6> TextArr2{"确定", "取消", "加载中", "开始", "配件", "开始射击"};

    void ChangLanguage(Language language);

    static void Reflect(eng::TypeBuilder<LanguageTextComponent>& t);

protected:
    void OnEnable() override;
};

// 3D world text; the engine draws world text through the same Text component.
class LanguageTextMeshComponent : public eng::Component {
public:
    eng::Handle<eng::Text> mText;
    std::string ChineseText;
    std::string EnglishText;

    void ChangLanguage(Language language);

    static void Reflect(eng::TypeBuilder<LanguageTextMeshComponent>& t);

protected:
    void OnEnable() override;
};

class LanguageImageComponent : public eng::Component {
public:
    eng::Handle<eng::UIImage> mImage;
    std::shared_ptr<eng::Sprite> ChineseSprite;
    std::shared_ptr<eng::Sprite> EnglishSprite;

    void ChangLanguage(Language language);

    static void Reflect(eng::TypeBuilder<LanguageImageComponent>& t);
};
