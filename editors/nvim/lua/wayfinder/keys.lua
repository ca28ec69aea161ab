-- The server's key bindings as buffer-local mappings that run its commands at the cursor.
local M = {}

-- Key names of the shortcut text (lower case) and their key notation.
local named_keys = {
  up = "Up", down = "Down", left = "Left", right = "Right", home = "Home", ["end"] = "End",
  del = "Del", ins = "Insert", pgup = "PageUp", pgdn = "PageDown", enter = "CR", esc = "Esc",
  tab = "Tab", space = "Space", bksp = "BS",
}
-- Characters that key notation spells by name.
local spelled = { ["<"] = "lt", ["\\"] = "Bslash", ["|"] = "Bar" }

-- "Ctrl+Alt+F" -> "<C-A-f>". Returns nil for what Neovim cannot express or what would take a
-- key that types text (a character with Shift at most).
function M.notation(shortcut)
  if type(shortcut) ~= "string" or shortcut == "" then return nil end
  local parts = vim.split(shortcut, "+", true)
  local key = table.remove(parts)
  if key == "" and #parts > 0 and parts[#parts] == "" then -- "Ctrl++"
    table.remove(parts)
    key = "+"
  end
  local mods, seen = "", {}
  for _, mod in ipairs(parts) do
    local letter = ({ Ctrl = "C", Shift = "S", Alt = "A" })[mod]
    if not letter or seen[letter] then return nil end
    seen[letter] = true
    mods = mods .. letter .. "-"
  end
  local name = named_keys[key:lower()] or key:match("^F%d%d?$")
  if name then return "<" .. mods .. name .. ">" end
  if vim.fn.strchars(key) ~= 1 or not key:match("^[%g]$") then return nil end
  if not (seen.C or seen.A) then return nil end
  key = spelled[key] or key:lower()
  return "<" .. mods .. key .. ">"
end

local bindings = {} -- client id -> bindings the server reported

-- Runs one of the server's commands at the cursor (or on the selection in visual mode).
function M.execute(client, command, bufnr)
  local args = require("wayfinder").position_params(client)
  local mode = vim.api.nvim_get_mode().mode
  if mode == "v" or mode == "V" or mode == "\22" then
    local a, b = { vim.fn.line("v"), vim.fn.col("v") - 1 }, { vim.fn.line("."), vim.fn.col(".") - 1 }
    if a[1] > b[1] or (a[1] == b[1] and a[2] > b[2]) then a, b = b, a end
    if mode == "V" then a[2], b[2] = 0, math.max(#vim.fn.getline(b[1]) - 1, 0) end
    args.range = vim.lsp.util.make_given_range_params(a, b, bufnr, client.offset_encoding).range
  end
  client.request("workspace/executeCommand", { command = command, arguments = { args } },
    function(err)
      if err then vim.notify("wayfinder: " .. err.message, vim.log.levels.WARN) end
    end, bufnr)
end

function M.map_buffer(client, bufnr)
  if not require("wayfinder").config.keys then return end
  for _, b in ipairs(bindings[client.id] or {}) do
    local lhs = b.live and M.notation(b.shortcut)
    if lhs then
      vim.keymap.set({ "n", "x" }, lhs, function() M.execute(client, b.command, bufnr) end,
        { buffer = bufnr, desc = b.caption })
    end
  end
end

-- Asks the server for its bindings once; servers without them answer with an error.
function M.fetch(client)
  client.request("wayfinder/keyBindings", {}, function(err, result)
    if err or type(result) ~= "table" or not result.enabled then return end
    bindings[client.id] = result.bindings or {}
    for _, bufnr in ipairs(vim.lsp.get_buffers_by_client_id(client.id)) do
      M.map_buffer(client, bufnr)
    end
  end)
end

return M
