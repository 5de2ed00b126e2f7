/*
 * Stores the host's advert data and shows a view object only while there is an advert in it. The
 * icon also needs iconShown, and both its data and its switch recompute visibility, so they may
 * arrive in either order.
 */
#include "game/bridge/AdViews.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"

void ADCanvasInfo::showNativeAD(const OvlNaviteAdData& ad) {
    data = ad;
    if (View) View->SetActive(!ad.adList.empty());
    if (!ad.adList.empty()) eng::Log::Line("native advert card: " + eng::Excerpt(ad.adList.front().title));
}

void ADCanvasInfo::Close() {
    if (View) View->SetActive(false);
}

void ADCanvasIconInfo::showNativeAD(const OvlNaviteAdData& ad) {
    data = ad;
    if (View) View->SetActive(iconShown && !ad.adList.empty());
}

void ADCanvasIconInfo::setIconShow(bool show) {
    iconShown = show;
    if (View) View->SetActive(show && !data.adList.empty());
}

void ADCanvasIconInfo::Close() {
    // Dropping the data keeps a later setIconShow(true) from bringing the closed advert back.
    data = {};
    if (View) View->SetActive(false);
}

void ADCanvasInfo::Reflect(eng::TypeBuilder<ADCanvasInfo>& t) {
    t.Field("View", &ADCanvasInfo::View);
}

void ADCanvasIconInfo::Reflect(eng::TypeBuilder<ADCanvasIconInfo>& t) {
    t.Field("View", &ADCanvasIconInfo::View);
}
