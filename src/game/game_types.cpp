/*
 * Fills the component registry with the gameplay types, tying each class to the string that scene
 * and template files use for it. RegisterGameTypes runs the feel types' own function first, then
 * goes through the other folders from ads to space on the same registry. Every string here repeats
 * its class's name exactly, odd spellings and underscores included. A new component needs both its
 * include above and its Register line below, because the template call needs the class's
 * definition. Renaming a class leaves existing files working only while its string stays as it
 * was.
 */
#include "game/game_types.h"

#include "ads/advertise_manager.h"
#include "ads/android_java_class_test.h"
#include "ads/back_to_game.h"
#include "ads/rewarded_ads_button.h"
#include "ads/video_advertisment.h"
#include "audio/audience_control.h"
#include "audio/audio_manager.h"
#include "audio/sound_cues.h"
#include "looks/chapter_look.h"
#include "camera/camera_fog.h"
#include "camera/camera_follow.h"
#include "camera/camera_pivot.h"
#include "camera/camera_selector.h"
#include "camera/camera_wider.h"
#include "camera/look_at_cursor.h"
#include "camera/m_camera_follow.h"
#include "camera/multi_player_collision.h"
#include "camera/multi_player_ui.h"
#include "camera/multiplayer_movement.h"
#include "core/cross_end_line.h"
#include "core/device_manager.h"
#include "core/end_line.h"
#include "core/end_of_level.h"
#include "core/fallout_detect.h"
#include "core/game_manager_ver2.h"
#include "core/game_managrer.h"
#include "core/game_managrer_new.h"
#include "core/input_manager.h"
#include "core/level_manager.h"
#include "core/m_game_manager.h"
#include "core/player_movement_new.h"
#include "core/read_scene_names.h"
#include "core/start_line.h"
#include "effects/feel_types.h"
#include "ghosts/death_markers.h"
#include "ghosts/ghost_run.h"
#include "hud/game_ui.h"
#include "hud/level_complete_ui.h"
#include "hud/set_global_tutorial_config.h"
#include "hud/set_tutorial_local_config.h"
#include "hud/timer_display.h"
#include "hud/tutorial_manager.h"
#include "localisation/language_management.h"
#include "localisation/language_setting.h"
#include "menu/curser_visible.h"
#include "menu/level_button.h"
#include "menu/level_cube.h"
#include "menu/level_page.h"
#include "menu/linked_page.h"
#include "menu/logo_display.h"
#include "menu/menu_back_key.h"
#include "menu/new_level.h"
#include "menu/statistics_display.h"
#include "menu/ui_individual_button.h"
#include "menu/ui_individual_page.h"
#include "menu/unenable_image.h"
#include "menu/watch_proof_run.h"
#include "obstacles/air_lifter.h"
#include "obstacles/dropping_box.h"
#include "obstacles/exploding_cube_cannon_ball.h"
#include "obstacles/exploding_star.h"
#include "obstacles/instantiatingobstacles.h"
#include "obstacles/moving_box.h"
#include "obstacles/normal_cannon_ball.h"
#include "obstacles/npc_cube.h"
#include "obstacles/obstacle_self_destroy.h"
#include "obstacles/road_manager.h"
#include "obstacles/side_hammer.h"
#include "obstacles/space_cannon.h"
#include "obstacles/spiral_spinning.h"
#include "player/mobile_panel.h"
#include "obstacles/tracing_missile.h"
#include "platform/core/component_registry.h"
#include "player/player_collision.h"
#include "player/player_movement.h"
#include "player/player_movement_mobile_gyro.h"
#include "player/player_movement_mobile_touch.h"
#include "player/player_movement_pc_keyboard.h"
#include "player/player_movement_super.h"
#include "player/player_sound_effect.h"
#include "player/space_button.h"
#include "portals/portal_camera.h"
#include "portals/portal_camera_saver.h"
#include "portals/portal_enabler.h"
#include "portals/portal_teleporter.h"
#include "portals/portal_texture_setup.h"
#include "portals/random_portal.h"
#include "portals/renderer_plane_enabler.h"
#include "settings/cheating_settings.h"
#include "settings/control_key_setting.h"
#include "settings/device_control_setting.h"
#include "settings/difficulty_setting.h"
#include "settings/phone_cheat_trigger.h"
#include "settings/phone_control_mode_setting.h"
#include "settings/sensitivity_setting.h"
#include "settings/video_settings.h"
#include "settings/volume_slider.h"
#include "skills/arrival_effect.h"
#include "skills/bullet.h"
#include "skills/clone.h"
#include "skills/effect_lifetime.h"
#include "skills/jumping.h"
#include "skills/m_bullet.h"
#include "skills/m_shooting.h"
#include "skills/shooting.h"
#include "skills/skill_getting.h"
#include "skills/skill_hint.h"
#include "skills/skills.h"
#include "skills/spinning.h"
#include "space/black_hole.h"
#include "space/commet.h"
#include "space/space_boundary.h"
#include "space/star.h"

// One line per type, sorted within its folder, so parallel additions merge cleanly.
void RegisterGameTypes() {
  // Must stay a reference to the shared instance: entries put into a copy would be lost when the
  // function returns. RegisterFeelTypes fetches the same instance itself, so nothing is passed to
  // it.
  ComponentRegistry& r = ComponentRegistry::Instance();
  // That group's lines live in feel_types.cpp; a type added there needs no line or include here.
  RegisterFeelTypes();  // effects and their HUD pieces

  // ads
  r.Register<AdvertiseManager>("AdvertiseManager");
  // Nothing in this function depends on the platform, so this class is registered in every build
  // and its header must compile in each of them.
  r.Register<AndroidJavaClassTest>("AndroidJavaClassTest");
  r.Register<BackToGame>("BackToGame");
  r.Register<RewardedAdsButton>("RewardedAdsButton");
  // The spelling is shared by class and string. Changing the string alone would leave files that
  // carry this name without a matching entry.
  r.Register<VideoAdvertisment>("VideoAdvertisment");
  // audio
  r.Register<AudienceControl>("AudienceControl");
  r.Register<AudioManager>("AudioManager");
  r.Register<SoundCues>("SoundCues");
  // camera
  r.Register<CameraFog>("CameraFog");
  r.Register<CameraFollow>("CameraFollow");
  r.Register<CameraPivot>("CameraPivot");
  r.Register<CameraSelector>("CameraSelector");
  r.Register<CameraWider>("CameraWider");
  r.Register<LookAtCursor>("LookAtCursor");
  // A separate entry from CameraFollow above: a file chooses between the two by the full name,
  // prefix included.
  r.Register<M_CameraFollow>("M_CameraFollow");
  // The multiplayer types stand in this group because groups follow the header's folder, which is
  // camera, not the subject of the name.
  r.Register<MultiPlayerCollision>("MultiPlayerCollision");
  r.Register<MultiPlayerUI>("MultiPlayerUI");
  // Comes after the MultiPlayer names because the order is by character code, where a capital P
  // precedes a small p.
  r.Register<MultiplayerMovement>("MultiplayerMovement");
  // core
  r.Register<CrossEndLine>("CrossEndLine");
  r.Register<DeviceManager>("DeviceManager");
  r.Register<EndLine>("EndLine");
  r.Register<EndOfLevel>("EndOfLevel");
  r.Register<FalloutDetect>("FalloutDetect");
  // Sorts ahead of GameManagrer because the two names first differ at the tenth letter, e against
  // r.
  r.Register<GameManager_Ver2>("GameManager_Ver2");
  r.Register<GameManagrer>("GameManagrer");
  // GameManagrer, this class and M_GameManager are three different types with three strings. When
  // editing a file's component name, copy the whole string, as a shortened one can name another
  // class.
  r.Register<GameManagrer_new>("GameManagrer_new");
  r.Register<InputManager>("InputManager");
  r.Register<LevelManager>("LevelManager");
  r.Register<M_GameManager>("M_GameManager");
  // Listed here because its header is in core; PlayerMovement, without the suffix, is in the
  // player group below.
  r.Register<PlayerMovement_New>("PlayerMovement_New");
  r.Register<ReadSceneNames>("ReadSceneNames");
  r.Register<StartLine>("StartLine");
  // ghosts
  r.Register<DeathMarkers>("DeathMarkers");
  r.Register<GhostRun>("GhostRun");
  // hud
  r.Register<GameUI>("GameUI");
  r.Register<LevelCompleteUI>("LevelCompleteUI");
  // Global stands before Tutorial in this name, while Local stands after it in the next one.
  // Neither string can be formed from the other by swapping a single word.
  r.Register<SetGlobalTutorialConfig>("SetGlobalTutorialConfig");
  r.Register<SetTutorialLocalConfig>("SetTutorialLocalConfig");
  r.Register<TimerDisplay>("TimerDisplay");
  r.Register<TutorialManager>("TutorialManager");
  // localisation
  r.Register<LanguageManagement>("LanguageManagement");
  r.Register<LanguageSetting>("LanguageSetting");
  // looks
  r.Register<ChapterLook>("ChapterLook");
  // menu
  r.Register<CurserVisible>("CurserVisible");
  r.Register<LevelButton>("LevelButton");
  r.Register<LevelPage>("LevelPage");
  // The underscore has a higher character code than capital letters, so this name follows
  // LevelButton and LevelPage.
  r.Register<Level_cube>("Level_cube");
  r.Register<LinkedPage>("LinkedPage");
  r.Register<LogoDisplay>("LogoDisplay");
  r.Register<MenuBackKey>("MenuBackKey");
  r.Register<NewLevel>("NewLevel");
  r.Register<StatisticsDisplay>("StatisticsDisplay");
  r.Register<UI_individual_button>("UI_individual_button");
  r.Register<UI_individual_page>("UI_individual_page");
  r.Register<UnenableImage>("UnenableImage");
  r.Register<WatchProofRun>("WatchProofRun");
  // obstacles
  r.Register<AirLifter>("AirLifter");
  r.Register<DroppingBox>("DroppingBox");
  r.Register<ExplodingCubeCannonBall>("ExplodingCubeCannonBall");
  r.Register<ExplodingStar>("ExplodingStar");
  // The second word starts with a small o in both class and string; a capital there would make a
  // different string.
  r.Register<Instantiatingobstacles>("Instantiatingobstacles");
  r.Register<MovingBox>("MovingBox");
  // Capital P sorts before small o, hence the place ahead of NormalCannonBall.
  r.Register<NPC_cube>("NPC_cube");
  r.Register<NormalCannonBall>("NormalCannonBall");
  r.Register<ObstacleSelfDestroy>("ObstacleSelfDestroy");
  r.Register<RoadManager>("RoadManager");
  r.Register<SideHammer>("SideHammer");
  r.Register<SpaceCannon>("SpaceCannon");
  r.Register<SpiralSpinning>("SpiralSpinning");
  r.Register<TracingMissile>("TracingMissile");
  // player
  r.Register<MobilePanel>("MobilePanel");
  r.Register<PlayerCollision>("PlayerCollision");
  // A line covers just the class it names. The gyro, touch, keyboard and super variants therefore
  // have entries of their own, whatever they share with this one.
  r.Register<PlayerMovement>("PlayerMovement");
  r.Register<PlayerMovementMobileGyro>("PlayerMovementMobileGyro");
  r.Register<PlayerMovementMobileTouch>("PlayerMovementMobileTouch");
  r.Register<PlayerMovementPCKeyboard>("PlayerMovementPCKeyboard");
  r.Register<PlayerMovementSuper>("PlayerMovementSuper");
  r.Register<PlayerSoundEffect>("PlayerSoundEffect");
  r.Register<SpaceButton>("SpaceButton");
  // portals
  r.Register<PortalCamera>("PortalCamera");
  // Shares its opening letters with PortalCamera but is its own type, so both lines are needed.
  r.Register<PortalCameraSaver>("PortalCameraSaver");
  r.Register<PortalEnabler>("PortalEnabler");
  r.Register<PortalTeleporter>("PortalTeleporter");
  r.Register<PortalTextureSetup>("PortalTextureSetup");
  r.Register<RandomPortal>("RandomPortal");
  r.Register<RendererPlaneEnabler>("RendererPlaneEnabler");
  // settings
  r.Register<CheatingSettings>("CheatingSettings");
  r.Register<ControlKeySetting>("ControlKeySetting");
  // The underscore belongs to the class name and so to the string; SensitivitySetting and the
  // other names in this group have none.
  r.Register<Difficulty_Setting>("Difficulty_Setting");
  r.Register<DeviceControlSetting>("DeviceControlSetting");
  r.Register<PhoneCheatTrigger>("PhoneCheatTrigger");
  r.Register<PhoneControlModeSetting>("PhoneControlModeSetting");
  r.Register<SensitivitySetting>("SensitivitySetting");
  r.Register<VideoSettings>("VideoSettings");
  r.Register<VolumeSlider>("VolumeSlider");
  // skills
  r.Register<ArrivalEffect>("ArrivalEffect");
  r.Register<Bullet>("Bullet");
  r.Register<Clone>("Clone");
  r.Register<EffectLifetime>("EffectLifetime");
  r.Register<Jumping>("Jumping");
  r.Register<M_Shooting>("M_Shooting");
  // Here the b is small, unlike in Bullet, so the string is not simply that name with a prefix.
  // Small letters sort after capitals, which puts it below M_Shooting.
  r.Register<M_bullet>("M_bullet");
  r.Register<Shooting>("Shooting");
  r.Register<SkillGetting>("SkillGetting");
  r.Register<SkillHint>("SkillHint");
  // Follows SkillGetting and SkillHint because its small s sorts after their capital G and H.
  r.Register<Skills>("Skills");
  r.Register<Spinning>("Spinning");
  // space
  r.Register<BlackHole>("BlackHole");
  // The double m is part of the string as well as of the class and header names.
  r.Register<Commet>("Commet");
  r.Register<SpaceBoundary>("SpaceBoundary");
  // Distinct from ExplodingStar in the obstacles group; the two have separate headers and entries.
  r.Register<Star>("Star");
}
