// The shader property ids the client's material code uses instead of property names: each is the
// engine's id of one name, computed when the table is first used. Several fields name the same
// property, for the code that reads them under its own name.
#pragma once

namespace client {

// Holds the integer ids of shader properties as one plain table, reached through the static Get.
// The fields have no initializers, so a ShaderIDs declared locally without braces holds
// indeterminate values; material code should read the table Get returns. It is an aggregate, so a
// plain braced list fills it in declaration order: inserting or moving a field shifts the ids of
// those after it, and designated initializers must follow the same order. A new field therefore
// needs its value added at the matching place.
struct ShaderIDs {
  int GlobalTexture;
  int RimColor;
  int AdditionTex;
  int AdditionNormal;
  int AdditionSpecular;
  int AdditionOffset;
  int HairColorCustom;
  int SkinColor;
  int HeroAdditionOn;
  int HeroAdditionOff;
  int ReflectionTex;
  int NereaWaterLevel;
  int NereaDepthFade;
  int NereaUseReflections;
  int NereaTexture;
  int TwistScale;
  int TintColor;
  int Color;
  int ShaderPropertyRimColor;
  int ShaderPropertyRimPower;
  int ShaderPropertyLevelLoadedTime;
  int ShaderPropertyDeathDuration;
  int ShaderPropertyDeathColor;
  int ShaderPropertyTransparent;
  int ShaderPropertyDissolveWidth;
  int FlakeColor1;
  int FlakeColor2;
  int SinceLevelLoadedTime;
  int DeathDuration;
  int SrcBlend;
  int DstBlend;
  int ZWrite;
  int GhostEffectColor;
  int GhostEffectPower;
  int UIAlphaTex;
  int UIBlurOffsets;
  int UIRect;
  int UIClipArea;
  int UIClipParam;
  int ThresholdId;
  int CurveId;
  int UpSampleScaleId;
  int IntensityId;
  int BloomTexId;
  int EdgeLightingColor;
  int EdgeLightingRimPower;
  int EdgeLightingOutlineColor;
  int EdgeLightingOutline;
  int EdgeLightingOutLineRimPower;
  int EdgeLightingOutlineColor2;
  int EdgeLightingOutline2;
  int EdgeLightingRimPower2;
  int EdgeLightingLightInfo;
  int EdgeLightingLocalLightColor;
  int CommonColor;
  int CommonRimPower;
  int PostDeadEffectBlurStrength;
  int RapidBlurEffectDownSampleValue;
  int SkyNight;
  int SkySunDirchar1;
  int SkyAddon;
  int SkyRefint;
  int SkyReflectionColor;
  int SkyWind;
  int SkyWindnoise;
  int SkyWindfreq;
  int EnvMap1;
  int EnvMap2;
  int EnvMapMerge;
  int ARCAlphaFadeOut;
  int ARCCoreCoef;
  int ARCFadeLevel;
  int ARCStartColor;
  int ARCEndColor;
  int ARCCoreColor;
  int Transparent;
  int PYRTexNextFrame;
  int PYRInterpolationValue;
  int PYRTiling;
  int PYRCutout;
  int PYRInvFade;
  int SrcMode;
  int DstMode;
  int SunDir;
  int SunDirchar;
  int SunColor;
  int SunColorchar;
  int SunAmbientColor;
  int OuterRadius;
  int InnerRadius;
  int MainScaler;
  int WihteEdgeLength;
  int DynEnvLodBias;
  int DynNight;
  int DynRefint;
  int DynReflectionColor;
  int DynWind;
  int DynWindnoise;
  int DynWindfreq;
  int RaindropRipple;
  int RainParamters;
  int SnowTexUpperFace;
  int SnowTexSideFace;
  int SnowDensity;

  // Returns the table by const reference, so callers read it in place and cannot change an id for
  // others. Binding the result to a const reference avoids copying about a hundred integers.
  static const ShaderIDs& Get();
};

}  // namespace client
