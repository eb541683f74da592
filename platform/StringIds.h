// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers of the resource module's strings, shared by every window that loads them.

#include <cstdint>

namespace lkv::ids {

using StringId = std::uint32_t;

inline constexpr StringId kStrKindNormal = 165;
inline constexpr StringId kStrKindEvent = 166;
inline constexpr StringId kStrFileLocked = 215;         // the file is in use by another process
// Accident report: saved (%1: the file), or why not.
inline constexpr StringId kStrReportSaved = 305;
inline constexpr StringId kStrReportNoOpener = 306;
inline constexpr StringId kStrReportOpenFolder = 307;  // a button
inline constexpr StringId kStrReportNotSaved = 308;    // followed by what failed
inline constexpr StringId kStrReportFormMissing = 309;
inline constexpr StringId kStrReportFormUnusable = 310;
inline constexpr StringId kStrReportNotFilled = 311;
inline constexpr StringId kStrReportTargetInUse = 312;
inline constexpr StringId kStrReportStoreFailed = 313;
inline constexpr StringId kStrReportReplace = 314;  // %1: the file

// Folder browsers.
inline constexpr StringId kStrBrowseRecordings = 160;
inline constexpr StringId kStrBrowseSettingsCard = 253;
// Playlist columns, filter and menus.
inline constexpr StringId kStrColumnKind = 161;
inline constexpr StringId kStrColumnRecorded = 162;
inline constexpr StringId kStrColumnName = 235;
inline constexpr StringId kStrColumnJolt = 430;  // rows whose G-sensor trace holds an event
inline constexpr StringId kStrKindAll = 175;
inline constexpr StringId kStrMenuOpenFolder = 176;
inline constexpr StringId kStrMenuOpenFiles = 177;
inline constexpr StringId kStrMenuExportGpx = 277;
inline constexpr StringId kStrMenuExportKml = 390;
inline constexpr StringId kStrMenuExportCsv = 391;
inline constexpr StringId kStrMenuRecent = 330;  // the add menu's recent folders
// The open-files dialog's filters, before their patterns.
inline constexpr StringId kStrFilterVideo = 348;
inline constexpr StringId kStrFilterMp4 = 349;
inline constexpr StringId kStrFilterMov = 350;
inline constexpr StringId kStrMenuSaveFrame = 179;
inline constexpr StringId kStrMenuPrintFrame = 180;
// Tool tips.
inline constexpr StringId kStrTipPrevious = 181;
inline constexpr StringId kStrTipPause = 182;
inline constexpr StringId kStrTipPlay = 183;
inline constexpr StringId kStrTipStop = 184;
inline constexpr StringId kStrTipStepFrame = 185;
inline constexpr StringId kStrTipNext = 186;
inline constexpr StringId kStrTipCapture = 187;
inline constexpr StringId kStrTipMap = 188;
inline constexpr StringId kStrTipFullScreen = 189;
inline constexpr StringId kStrTipSensor = 190;
inline constexpr StringId kStrTipMinimize = 192;
inline constexpr StringId kStrTipClose = 193;
inline constexpr StringId kStrTipPlaylist = 197;
inline constexpr StringId kStrTipPanelClose = 198;
inline constexpr StringId kStrTipAdd = 201;
inline constexpr StringId kStrTipRemove = 202;
inline constexpr StringId kStrTipReport = 239;
inline constexpr StringId kStrTipFormat = 241;
inline constexpr StringId kStrTipInformation = 242;
inline constexpr StringId kStrTipSettings = 243;
inline constexpr StringId kStrTipHomePage = 244;
inline constexpr StringId kStrTipVolumeReset = 265;
inline constexpr StringId kStrTipRateReset = 266;
inline constexpr StringId kStrTipBrightnessReset = 270;
inline constexpr StringId kStrTipBigMap = 271;
inline constexpr StringId kStrTipMaximize = 272;
// The picture's menu, the empty video area, an inserted camera card.
inline constexpr StringId kStrEmptyAreaPrompt = 332;
inline constexpr StringId kStrCardInserted = 333;  // followed by " NAME"
inline constexpr StringId kStrCardOpen = 334;
inline constexpr StringId kStrCardNotNow = 335;
// Messages.
inline constexpr StringId kStrPlaybackFailed = 178;
inline constexpr StringId kStrCaptureExists = 205;
inline constexpr StringId kStrCaptureFailed = 275;  // followed by " (reason)"
inline constexpr StringId kStrPrintFailed = 276;
inline constexpr StringId kStrGpxNoTrack = 278;
inline constexpr StringId kStrGpxSaveFailed = 279;  // followed by " (reason)"; also for KML
inline constexpr StringId kStrKmlNoTrack = 392;
inline constexpr StringId kStrCsvNoSamples = 393;
inline constexpr StringId kStrCsvSaveFailed = 394;  // followed by " (reason)"
inline constexpr StringId kStrFileAccess = 213;
// A scan's files that are not listed: this, then " " and their count.
inline constexpr StringId kStrFilesLeftOut = 296;
// A folder without recordings: this, then a blank line and the folder.
inline constexpr StringId kStrNoRecordingsInFolder = 297;
inline constexpr StringId kStrNoRecordingOpen = 227;
inline constexpr StringId kStrNoVideoDevice = 232;
inline constexpr StringId kStrMapOffline = 351;  // over the map when no tile could be fetched
// Viewing password.
inline constexpr StringId kStrPasswordCurrent = 216;
inline constexpr StringId kStrPasswordNew = 217;
inline constexpr StringId kStrPasswordWelcome = 218;
inline constexpr StringId kStrPasswordFirst = 219;
inline constexpr StringId kStrPasswordConfirm = 220;
inline constexpr StringId kStrPasswordIncomplete = 222;
inline constexpr StringId kStrPasswordMismatch = 224;
// Information dialog.
inline constexpr StringId kStrVersionLabel = 245;
// Camera settings: the labelled level's text is this + its value (0-4).
inline constexpr StringId kStrLevelBase = 246;
inline constexpr StringId kStrLevelCount = 5;
inline constexpr StringId kStrSettingsSaveFailed = 274;  // followed by the cause and " (path)"
inline constexpr StringId kStrSettingsSaved = 304;       // %1: the card's folder
// Why a file could not be written.
inline constexpr StringId kStrCauseNoSpace = 300;
inline constexpr StringId kStrCauseReadOnly = 301;
inline constexpr StringId kStrCauseGone = 302;
inline constexpr StringId kStrCauseOther = 303;  // followed by the system's words
// Card formatting.
inline constexpr StringId kStrFormatTitle = 257;
inline constexpr StringId kStrFormatConfirm = 258;
inline constexpr StringId kStrFormatFailed = 260;
inline constexpr StringId kStrFormatDone = 273;
inline constexpr StringId kStrNoCardFound = 340;
inline constexpr StringId kStrFormatCardLine = 341;   // "%1": the device; these lines precede 258
inline constexpr StringId kStrFormatLabelLine = 342;  // "%1": the label
inline constexpr StringId kStrFormatSizeLine = 343;   // "%1": the size
inline constexpr StringId kStrFormatDriveLine = 344;  // "%1": maker and model
inline constexpr StringId kStrNoLabel = 345;
inline constexpr StringId kStrSizeGigabytes = 346;  // "%1": the number
inline constexpr StringId kStrSizeMegabytes = 347;
// Start-up failures.
inline constexpr StringId kStrSecondLayoutMissing = 267;
inline constexpr StringId kStrLanguageFailed = 268;
inline constexpr StringId kStrEngineFailed = 269;

// A clip of the trip.
inline constexpr StringId kStrMenuSaveClip = 400;
inline constexpr StringId kStrClipTitle = 401;
inline constexpr StringId kStrClipStart = 402;
inline constexpr StringId kStrClipEnd = 403;
inline constexpr StringId kStrClipBurnIn = 404;
inline constexpr StringId kStrClipKeyFrameNote = 405;
inline constexpr StringId kStrClipSaving = 406;
inline constexpr StringId kStrClipCancel = 407;
inline constexpr StringId kStrClipSaved = 408;   // %1: the file
inline constexpr StringId kStrClipFailed = 409;  // %1: what failed
inline constexpr StringId kStrClipDiskFull = 410;
inline constexpr StringId kStrClipNothing = 411;
inline constexpr StringId kStrClipFileFilter = 412;
// The playing trip's figures: %1 duration, %2 distance, %3 top speed (with units).
inline constexpr StringId kStrTripLine = 420;
inline constexpr StringId kStrTripTip = 421;  // %1 recordings, then the figures as above in %2-%4

}  // namespace lkv::ids
