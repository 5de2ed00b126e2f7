#pragma once
// Native advert records as the host sends them (JSON keys equal the field names).
#include <optional>

#include "engine/content/BoundedJson.h"
#include <string>
#include <vector>

struct OvlNaviteAdItem {
    std::string adId, title, desc, source, icon;
    std::vector<std::string> imgUrlList, videoUrlList, videoRatio;
    std::string logoUrl, clickBtnTxt;
    int creativeType = 0;
    int interactionType = 0;
};

struct OvlADConfig {
    bool closeBgBtn = false, isTest = false, isTextBtn = false;
    int closeBtnWidth = 0, closeBtnHeight = 0, closePosX = 0, closePosY = 0;
};

struct OvlIconAd {
    int type = 0;
    std::string horizontal, vertical;
    int horizontal_num = 0, vertical_num = 0;
};

struct OvlNaviteAdData {
    std::vector<OvlNaviteAdItem> adList;
    int code = 0;
    OvlADConfig config;
    OvlIconAd icon;

    // Absent keys keep their defaults; a key of the wrong JSON type, or text that is not
    // JSON, is refused with `error` set.
    static std::optional<OvlNaviteAdData> FromJson(const std::string& text, const eng::JsonLimits& limits, std::string& error);
};
