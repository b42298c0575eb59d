-- Which resource version the game runs on: the Lua marker, the data marker (a text record) and
-- the separate file of the asset bundle folder must agree, or an update was left half-done.
local Content = {}

local function ReadFile(path)
  local f = io.open(path, "rb")
  if not f then return nil end
  local text = f:read("*a")
  f:close()
  return text
end

local function BundleMarker()
  -- A separate file of the update folder comes before the shipped one.
  local text = ReadFile(Application.persistentDataPath .. "/UpdateRes/AssetBundles/content.bundle")
      or ReadFile(Application.streamingAssetsPath .. "/AssetBundles/content.bundle")
  return text and text:match("content (%S+)")
end

local function DataMarker()
  local record = GameUtil.GetTemplateData("Text", 100)
  return record and record:match("content ([%d%.]+)")
end

function Content.Check()
  local lua = require("content_marker")
  local data, bundle = DataMarker(), BundleMarker()
  if lua == data and lua == bundle then
    print("sample game: content " .. lua)
  else
    print(string.format("sample game: content mixed: Lua %s, data %s, bundle %s", tostring(lua),
                        tostring(data), tostring(bundle)))
  end
end

return Content
