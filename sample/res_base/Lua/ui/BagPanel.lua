-- The sample's bag panel: a looping list of 10000 slots in 4 columns, of which only one page of
-- item objects exists at any time, a tab list whose selected main row opens its sub-list, and a
-- page view that turns its 3 pages once a second. A held button scrolls the bag, whose watcher
-- reports how far; a small map zooms with two fingers; three badges lay themselves out in rows.
local BagPanel = {}

local RECT_TRANSFORM, UI_EVENT_LISTENER, LIST_LOOP, TAB_LIST, SCALE_SCROLL, PAGE_VIEW = 10, 38, 44, 49, 52, 55
local BAG_SIZE = 10000

local fills = 0

local function say(text)
  print("sample game: Panel_Bag " .. text)
end

function BagPanel:OnInitItem(item, listName, index)
  if listName == "List_Bag" then fills = fills + 1 end
end

function BagPanel:OnTabListInitItem(list, item, main, sub)
  say("OnTabListInitItem " .. list.name .. " " .. item.name .. " " .. main .. " " .. sub)
end

-- Choosing a main row opens its three sub rows under it.
function BagPanel:OnTabListSelectItem(list, item, main, sub)
  say("OnTabListSelectItem " .. list.name .. " " .. item.name .. " " .. main .. " " .. sub)
  if sub == -1 then BagPanel.tabs:OpenTab(3) end
end

local pageChanges = 0

function BagPanel:OnDragablePageIndexChange(page, viewName, index)
  say("OnDragablePageIndexChange " .. viewName .. " " .. index)
  pageChanges = pageChanges + 1
  -- By the first turn the badges have had their late frame: two to a row.
  if pageChanges == 2 then
    local badges = BagPanel.badges
    local size = badges:GetComponent(RECT_TRANSFORM).sizeDelta
    local third = badges:FindChild("Badge_2"):GetComponent(RECT_TRANSFORM).anchoredPosition
    say("badges laid out " .. size.x .. " x " .. size.y .. ", the third at " .. third.x .. " " .. third.y)
    -- Another main row: the old one rolls up, the new one rolls down and opens its sub rows.
    BagPanel.tabs:SelectItem(2, -1)
  end
  -- One full turn is enough for the sample: back on the first page, the carousel stops.
  if index == 0 and pageChanges > 1 then BagPanel.pages:SetTimeInterval(0) end
end

-- The watcher reports each noticeable move of the bag while the scroll button is held and the
-- bag coasts on; the first few are enough to show it.
local scrollReports = 0

function BagPanel:OnScroll(viewName, offset)
  scrollReports = scrollReports + 1
  if scrollReports <= 3 then say("OnScroll " .. viewName .. " " .. math.floor(offset + 0.5)) end
end

function BagPanel:OnScaleChanged(viewName, scale)
  say("OnScaleChanged " .. viewName .. " " .. string.format("%.3f", scale))
end

local function scrollBag(bag, index)
  fills = 0
  bag:ScrollToStep(index)
  say("ScrollToStep(" .. index .. ") refilled " .. fills .. " slots")
end

function BagPanel.Open()
  local panel = GameUtil.SyncLoadPanel("Panel_Bag", false)
  if not panel then
    say("not loaded")
    return
  end
  panel:SetParent(SceneObject.Find("UIRootCanvas/PanelRoot"), false)
  local listener = panel:GetComponent(UI_EVENT_LISTENER)
  listener:SetLuaHandlerLink(BagPanel)
  listener:RegisterHandler()
  listener:EnableUIEvent(true)

  local bag = panel:FindChild("Scroll_Bag/List_Bag"):GetComponent(LIST_LOOP)
  bag:SetItemCount(BAG_SIZE)
  say("bag of " .. bag.ItemCount .. " filled " .. fills .. " slots")
  scrollBag(bag, 40)
  say("item 0 visible " .. tostring(bag:IsListItemVisible(0, 0)))
  scrollBag(bag, 44)

  local tabs = panel:FindChild("Tabs"):GetComponent(TAB_LIST)
  BagPanel.tabs = tabs
  tabs:SetItemCount(3)
  tabs:SelectItem(1, -1)
  say("tab list main " .. tabs.MainSelected .. " sub " .. tabs.SubSelected)

  local mapObject = panel:FindChild("Scroll_Map")
  GameUtil.RegisterUIEventHandler(panel, mapObject, SCALE_SCROLL)
  -- Centred near its corner, the map stops where its edges meet the view's.
  mapObject:GetComponent(SCALE_SCROLL):CenterOnPos(Vector2.New(120, 120))
  local at = mapObject:FindChild("Map"):GetComponent(RECT_TRANSFORM).anchoredPosition
  say("map centred at " .. at.x .. " " .. at.y)

  BagPanel.badges = panel:FindChild("Layout_Badges")

  local pages = panel:FindChild("Scroll_Pages/View_Pages"):GetComponent(PAGE_VIEW)
  BagPanel.pages = pages
  pages:SetPageItemCount(3)
  pages:SetTimeInterval(1)
end

return BagPanel
