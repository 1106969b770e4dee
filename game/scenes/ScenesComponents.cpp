/*
 * Ties each behaviour's name in content files to its C++ type and to a function that fills its
 * fields. Each function gets the new component and a field reader, and pairs a content key with
 * the member that receives the value. The strings are what content is matched against, so renaming
 * a class or member must leave them alone unless the content changes too. Members that are not
 * listed keep their defaults or are set by the component while it runs.
 */
#include "game/scenes/ScenesComponents.h"

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenes/ChangeSceneAsync.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "game/board/Stoney.h"
#include "game/scenes/DisableOnDevice.h"
#include "game/scenes/EndScript.h"
#include "game/scenes/FakeEndScript.h"
#include "game/scenes/FinalLevelScript.h"
#include "game/scenes/GameScreenHider.h"
#include "game/scenes/PrologueEndSplash.h"
#include "game/scenes/RateMeScript.h"
#include "game/scenes/ResetProgressScript.h"
#include "game/scenes/LoadProgressDisplays.h"
#include "game/scenes/QuitOnDoubleEscape.h"
#include "game/scenes/ShowLastYear.h"
#include "game/scenes/SplashScript.h"
#include "game/scenes/TitleScreenScript.h"
#include "game/scenes/YearSplashScript.h"

void ScenesComponents::Register(qv::ComponentRegistry& r) {
    // The tooltip object, the app pointer and the loadingScene and quitting flags are not read:
    // the title screen sets them itself in Start and Update.
    r.Register<TitleScreenScript>("TitleScreenScript", [](TitleScreenScript& c, qv::FieldReader& f) {
        f.ReadObjectRef("holderTooltip", c.holderTooltip);
        f.ReadComponentRef("bg", c.bg);
        f.ReadObjectRef("flickeringScreen", c.flickeringScreen);
        f.ReadObjectRef("loadingScreen", c.loadingScreen);
        f.ReadComponentRef("clickedStart", c.clickedStart);
        f.ReadComponentRef("music", c.music);
        f.ReadComponentRef("cam", c.cam);
    });
    r.Register<ChangeSceneAsync>("ChangeSceneAsync", [](ChangeSceneAsync& c, qv::FieldReader& f) {
        f.Read("sceneToLoad", c.sceneToLoad);
    });
    // Registered without a reader function, so no field of this component is filled from content
    // here.
    r.Register<UpdateLoadPercentSlider>("UpdateLoadPercentSlider");
    r.Register<UpdateLoadPercentText>("UpdateLoadPercentText");
    r.Register<LoadingCircle>("LoadingCircle", [](LoadingCircle& c, qv::FieldReader& f) {
        f.ReadObjectRef("progress", c.progress);
        f.Read("rotateSpeed", c.rotateSpeed);
    });
    r.Register<SplashScript>("SplashScript", [](SplashScript& c, qv::FieldReader& f) {
        std::vector<std::string> names;
        // The names go into a local list because the component holds sprite pointers, which have
        // to be looked up first.
        f.Read("splashes", names);
        // The reader runs in more than one kind of pass, and only the applying one may change the
        // component. The Read calls stay outside this test so that the other passes meet the same
        // keys.
        if (f.pass() == qv::FieldReader::Pass::Applying) {
            c.splashes.clear();
            // A name without a sprite is logged and skipped, so the later sprites move up: with
            // the second of three names missing, setSplash(1) shows the third.
            for (const std::string& name : names)
                if (const qv::Sprite* sprite = qv::SpriteAtlas::Current().Find(name)) c.splashes.push_back(sprite);
                else qv::Log::Warning("SplashScript: no sprite named '" + name + "'");
        }
        f.ReadAsset("endGameSplash", c.endGameSplash);
        f.Read("lifeTime", c.lifeTime);
        f.ReadObjectRef("tint", c.tint);
    });
    r.Register<YearSplashScript>("YearSplashScript", [](YearSplashScript& c, qv::FieldReader& f) {
        f.ReadObjectRef("m1", c.m1);
        f.ReadObjectRef("m2", c.m2);
        f.ReadObjectRef("m3", c.m3);
        f.ReadObjectRef("m4", c.m4);
        f.ReadObjectRef("m5", c.m5);
        f.ReadObjectRef("bg", c.bg);
        // Content can override the starting countdown: 0 rebuilds the texts on the first Update, 1
        // on the second, and a negative value leaves Update with nothing to do until a splash is
        // shown or a rebuild is scheduled.
        f.Read("shouldRebuild", c.shouldRebuild);
    });
    r.Register<ShowLastYear>("ShowLastYear", [](ShowLastYear& c, qv::FieldReader& f) {
        f.ReadComponentRef("yearSplashScript", c.yearSplashScript);
    });
    // The press count is running state, and the quit checks are functions that other code adds, so
    // neither has a key here.
    r.Register<QuitOnDoubleEscape>("QuitOnDoubleEscape", [](QuitOnDoubleEscape& c, qv::FieldReader& f) {
        f.Read("androidOnly", c.androidOnly);
        f.Read("countResetDelay", c.countResetDelay);
    });
    r.Register<DisableOnDevice>("DisableOnDevice");
    r.Register<FakeEndScript>("FakeEndScript", [](FakeEndScript& c, qv::FieldReader& f) {
        f.ReadComponentRef("star", c.star);
        f.ReadComponentRef("endbg", c.endbg);
        f.ReadObjectRef("starandbg", c.starandbg);
        f.ReadComponentRef("finalWin", c.finalWin);
        f.ReadComponentRef("light", c.light);
    });
    r.Register<EndScript>("EndScript", [](EndScript& c, qv::FieldReader& f) {
        f.ReadComponentRef("endbg", c.endbg);
        f.ReadObjectRef("mobileReviewButton", c.mobileReviewButton);
        f.ReadObjectRef("borderReview", c.borderReview);
        f.ReadComponentRef("endline", c.endline);
        f.ReadComponentRef("thank", c.thank);
        f.ReadComponentRef("review", c.review);
    });
    r.Register<RateMeScript>("RateMeScript");
    r.Register<FinalLevelScript>("FinalLevelScript", [](FinalLevelScript& c, qv::FieldReader& f) {
        f.ReadComponentRef("ss", c.ss);
        f.ReadObjectRef("underworld", c.underworld);
    });
    // clickCount has no key because OnEnable sets it from requiredClicks.
    r.Register<ResetProgressScript>("ResetProgressScript", [](ResetProgressScript& c, qv::FieldReader& f) {
        f.ReadComponentRef("buttonText", c.buttonText);
        f.Read("requiredClicks", c.requiredClicks);
        f.Read("resetClicksTime", c.resetClicksTime);
    });
    r.Register<PrologueEndSplash>("PrologueEndSplash", [](PrologueEndSplash& c, qv::FieldReader& f) {
        // Pairs a language code with a reference into the component, so filling n.set below writes
        // to the component itself although n is const.
        struct Named {
            const char* language;
            PrologueEndSplash::LanguageSet& set;
        };
        for (const Named& n : {Named{"ru", c.ru}, Named{"cn", c.cn}, Named{"ko", c.ko}, Named{"jp", c.jp}, Named{"en", c.en}}) {
            // Each code gives three keys: "ru" reads "ru", "ru_splash" and "rubtn". The button key
            // has no underscore, and content must spell it that way.
            const std::string l = n.language;
            f.ReadObjectRef(l, n.set.text);
            f.ReadObjectRef(l + "_splash", n.set.splash);
            f.ReadObjectRef(l + "btn", n.set.button);
        }
        f.ReadObjectRef("btnWantQuorvane", c.btnWantQuorvane);
        f.ReadObjectRef("exitBtn", c.exitBtn);
    });
    r.Register<GameScreenHider>("GameScreenHider", [](GameScreenHider& c, qv::FieldReader& f) { f.Read("hide", c.hide); });
}
