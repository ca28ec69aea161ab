-- :WayfinderExplorer shows the unit's tree and the members of the container at the cursor;
-- <CR> on a line jumps to its item.
local T = dofile(os.getenv("WF_SOURCE_DIR") .. "/tests/nvim/helpers.lua")
local explorer = require("wayfinder.explorer")

local function explorer_lines()
  local _, ebuf = explorer.window()
  return vim.api.nvim_buf_get_lines(ebuf, 0, -1, false)
end

local function wait_for_line(pattern, what)
  T.wait(10000, function()
    for _, l in ipairs(explorer_lines()) do if l:find(pattern) then return true end end
  end, what .. " in the explorer:\n" .. table.concat(explorer_lines(), "\n"))
end

-- Puts the explorer's cursor on the first line matching the pattern and presses <CR>.
local function press_enter_on(pattern)
  local ewin = explorer.window()
  vim.api.nvim_set_current_win(ewin)
  for i, l in ipairs(explorer_lines()) do
    if l:find(pattern) then
      vim.api.nvim_win_set_cursor(ewin, { i, 0 })
      vim.api.nvim_feedkeys(vim.api.nvim_replace_termcodes("<CR>", true, false, true), "xt", false)
      return
    end
  end
  T.fail("no line matching %q in the explorer", pattern)
end

T.run(function()
  local buf = T.open(T.inventory .. "/Inventory.Items.pas")
  local source_win = vim.api.nvim_get_current_win()
  vim.api.nvim_win_set_cursor(0, { T.find_line(buf, "function Total: Currency"), 12 })
  vim.cmd("WayfinderExplorer")
  local ewin = explorer.window()
  if not ewin then T.fail("no explorer window") end
  T.eq(vim.api.nvim_get_current_win(), source_win, "window with the focus after opening")

  -- The tree holds the unit's types; the one at the cursor is selected, with its members.
  wait_for_line("^%s*> TItem%s+%[class%]", "TItem selected")
  wait_for_line("^Members of .*TItem$", "the members of TItem")
  wait_for_line("^> .*Total", "Total selected among the members")
  for _, name in ipairs({ "IPriced", "TDimensions", "TItemList" }) do
    wait_for_line("^%s+" .. vim.pesc(name), name)
  end

  -- <CR> on a tree node jumps to the type; the members follow.
  press_enter_on("^%s+.*TItemList")
  T.eq(vim.api.nvim_get_current_win(), source_win, "window after <CR>")
  T.eq(vim.api.nvim_win_get_cursor(source_win)[1], T.find_line(buf, "TItemList<T: TItem> = class"),
    "line after <CR> on TItemList")
  wait_for_line("^Members of .*TItemList", "the members of TItemList")

  -- <CR> on a member row jumps to the member, at its column.
  press_enter_on("Count")
  local line = T.find_line(buf, "function Count: Integer;")
  T.eq(vim.api.nvim_win_get_cursor(source_win), { line, 4 }, "cursor after <CR> on Count")

  -- Columns count characters: the jump lands on the member, not as many bytes in.
  local ubuf = T.open(T.source .. "/tests/data/nvim/Umlaut.pas")
  vim.api.nvim_win_set_cursor(0, { T.find_line(ubuf, "TÄrger = class"), 3 })
  explorer.follow(ubuf) -- what the cursor coming to rest does
  wait_for_line("^Members of .*TÄrger$", "the members of TÄrger")
  press_enter_on("Größe")
  local text = vim.api.nvim_get_current_line()
  T.eq(text:sub(vim.api.nvim_win_get_cursor(0)[2] + 1), "procedure Größe;", "text at the cursor")

  vim.cmd("WayfinderExplorer")
  if explorer.window() then T.fail("the explorer window is still open after the second toggle") end
end)
