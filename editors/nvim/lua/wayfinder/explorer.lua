-- The explorer in a side window: the unit's tree, then the members of the container at the
-- cursor. <CR> on a line jumps to its item; the view follows the cursor of the source window.
local M = {}

local state = { buf = nil, win = nil, source_win = nil, source_buf = nil, targets = {}, asked = 0 }

local function is_open()
  return state.win and vim.api.nvim_win_is_valid(state.win)
end

-- Lines for the view and, for each line, the model position it jumps to (1-based line,
-- 1-based column in characters).
local function render(view)
  local lines, targets = {}, {}
  local function add(text, item)
    table.insert(lines, (text:gsub("%s*[\r\n]+%s*", " "))) -- a uses clause may span lines
    if item and item.line then targets[#lines] = { item.line, item.col or 1 } end
  end
  local function node(n, depth)
    local mark = n.selected and "> " or "  "
    local kind = n.kind and ("  [" .. n.kind .. "]") or ""
    add(string.rep("  ", depth) .. mark .. n.text .. kind, n)
    for _, child in ipairs(n.children or {}) do node(child, depth + 1) end
  end
  add("Explorer (" .. (view.mode or "?") .. ")")
  for _, n in ipairs(view.tree or {}) do node(n, 0) end
  local members = view.members or {}
  add("")
  add("Members" .. (type(members.node) == "string" and (" of " .. members.node) or ""))
  for i, row in ipairs(members.rows or {}) do
    local mark = (i - 1 == members.selectedRow) and "> " or "  "
    local vis = row.visibility and (row.visibility .. " ") or ""
    add(mark .. (row.indented and "  " or "") .. vis .. (row.text or row.name or ""), row)
  end
  return lines, targets
end

local function show(view)
  if not (state.buf and vim.api.nvim_buf_is_valid(state.buf)) then return end
  local lines, targets = render(view)
  vim.bo[state.buf].modifiable = true
  vim.api.nvim_buf_set_lines(state.buf, 0, -1, false, lines)
  vim.bo[state.buf].modifiable = false
  state.targets = targets
end

-- Asks the server for the view of a source buffer at the cursor of the window showing it.
function M.refresh(bufnr, win)
  if not is_open() then return end
  state.source_buf, state.source_win = bufnr, win
  local client = require("wayfinder").client(bufnr)
  if not client then
    show({ tree = {}, members = { node = "(no Wayfinder server for this buffer yet)" } })
    return
  end
  local params = require("wayfinder").position_params(client, win)
  state.asked = state.asked + 1
  local asked = state.asked
  client.request("wayfinder/explorer", params, function(err, view)
    if asked ~= state.asked then -- a later view is on its way
      return
    elseif err then
      show({ tree = {}, members = { node = err.message } })
    elseif view then
      show(view)
    end
  end, bufnr)
end

-- Called when the cursor settles in a source buffer.
function M.follow(bufnr)
  local win = vim.api.nvim_get_current_win()
  if is_open() and win ~= state.win and vim.api.nvim_win_get_buf(win) == bufnr then
    M.refresh(bufnr, win)
  end
end

-- Jumps the source window to the item on the explorer's current line.
function M.jump()
  local target = state.targets[vim.api.nvim_win_get_cursor(0)[1]]
  local win = state.source_win
  if not target or not (win and vim.api.nvim_win_is_valid(win)) then return end
  local buf = vim.api.nvim_win_get_buf(win)
  local line = math.min(target[1], vim.api.nvim_buf_line_count(buf))
  local text = vim.api.nvim_buf_get_lines(buf, line - 1, line, false)[1] or ""
  local ok, byte = pcall(vim.str_byteindex, text, target[2] - 1)
  vim.api.nvim_set_current_win(win)
  vim.api.nvim_win_set_cursor(win, { line, ok and byte or 0 })
  M.refresh(buf, win)
end

function M.open()
  local source_buf, source_win = vim.api.nvim_get_current_buf(), vim.api.nvim_get_current_win()
  if not (state.buf and vim.api.nvim_buf_is_valid(state.buf)) then
    state.buf = vim.api.nvim_create_buf(false, true)
    vim.api.nvim_buf_set_name(state.buf, "wayfinder://explorer")
    vim.bo[state.buf].filetype = "wayfinderexplorer"
    vim.bo[state.buf].modifiable = false
    vim.keymap.set("n", "<CR>", M.jump, { buffer = state.buf, desc = "Jump to the item" })
    vim.keymap.set("n", "q", M.close, { buffer = state.buf, desc = "Close the explorer" })
  end
  if not is_open() then
    vim.cmd("topleft vertical 40split")
    state.win = vim.api.nvim_get_current_win()
    vim.api.nvim_win_set_buf(state.win, state.buf)
    vim.wo[state.win].number = false
    vim.wo[state.win].wrap = false
    vim.wo[state.win].winfixwidth = true
  end
  vim.api.nvim_set_current_win(source_win)
  M.refresh(source_buf, source_win)
end

function M.close()
  if is_open() then vim.api.nvim_win_close(state.win, true) end
  state.win = nil
end

function M.toggle()
  if is_open() then M.close() else M.open() end
end

-- The explorer's buffer and window, for tests and status lines.
function M.window()
  return is_open() and state.win or nil, state.buf
end

return M
