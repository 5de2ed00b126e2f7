/*
 * Puts the words or the picture of the chosen language onto an object. LanguageManager calls
 * ChangLanguage on these components when the language is applied, and the two text components also
 * call it from OnEnable, so a label enabled later picks up the shared LanguageManager::mLanguage.
 * Text passes through FormatLanguageText on its way to the label, while the picture component just
 * swaps its sprite.
 */
#include "game/ui/LanguageTextComponent.h"

#include "engine/content/FieldCodecs.h"
#include "engine/render/SpriteField.h"

// One pass from left to right: the characters a*b\nc come out as three lines. A backslash that
// ends the text or stands before another character is copied unchanged.
std::string FormatLanguageText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '*') {
            out += '\n';
        } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            // Steps over the n, which belongs to the break just written.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {
// The label is looked up on first use, so a template need not wire it.
template <class C> eng::Text* LabelOf(C& c) {
    // A failed lookup leaves the handle null, so the next call searches again.
    if (!c.mText) c.mText = c.template GetComponent<eng::Text>();
    return c.mText.get();
}
}  // namespace

// ---- LanguageTextComponent ----------------------------------------------------------------

void LanguageTextComponent::Reflect(eng::TypeBuilder<LanguageTextComponent>& t) {
    t.Field("mText", &LanguageTextComponent::mText);
    t.Field("ChineseText", &LanguageTextComponent::ChineseText).Field("EnglishText", &LanguageTextComponent::EnglishText);
}

void LanguageTextComponent::ChangLanguage(Language language) {
    eng::Text* label = LabelOf(*this);
    if (!label) return;
    label->text = FormatLanguageText(language == Language::Chinese ? ChineseText : EnglishText);
}

void LanguageTextComponent::OnEnable() {
    // Only a whole-text match is replaced, and ChineseText itself is overwritten: 加载 becomes 加载中.
    // No replacement is itself a word in TextArr, so enabling again changes nothing further. The
    // two arrays are paired by index and must stay in step.
    for (size_t i = 0; i < TextArr.size(); ++i)
        if (ChineseText == TextArr[i]) ChineseText = TextArr2[i];
    ChangLanguage(LanguageManager::mLanguage);
}

// ---- LanguageTextMeshComponent ------------------------------------------------------------

void LanguageTextMeshComponent::Reflect(eng::TypeBuilder<LanguageTextMeshComponent>& t) {
    t.Field("mText", &LanguageTextMeshComponent::mText);
    t.Field("ChineseText", &LanguageTextMeshComponent::ChineseText)
        .Field("EnglishText", &LanguageTextMeshComponent::EnglishText);
}

void LanguageTextMeshComponent::ChangLanguage(Language language) {
    eng::Text* label = LabelOf(*this);
    if (!label) return;
    label->text = FormatLanguageText(language == Language::Chinese ? ChineseText : EnglishText);
}

void LanguageTextMeshComponent::OnEnable() { ChangLanguage(LanguageManager::mLanguage); }

// ---- LanguageImageComponent ---------------------------------------------------------------

void LanguageImageComponent::Reflect(eng::TypeBuilder<LanguageImageComponent>& t) {
    t.Field("mImage", &LanguageImageComponent::mImage);
    t.Field("ChineseSprite", &LanguageImageComponent::ChineseSprite)
        .Field("EnglishSprite", &LanguageImageComponent::EnglishSprite);
}

void LanguageImageComponent::ChangLanguage(Language language) {
    if (!mImage) mImage = GetComponent<eng::UIImage>();
    if (!mImage) return;
    mImage->sprite = language == Language::Chinese ? ChineseSprite : EnglishSprite;
}
