-- The plug-in's own part: shortcut text as key notation, the debounced cursor notification,
-- and edits computed on another version of the buffer.
local T = dofile(os.getenv("WF_SOURCE_DIR") .. "/tests/nvim/helpers.lua")
local keys = require("wayfinder.keys")

T.run(function()
  local notation = {
    { "Ctrl+Alt+F", "<C-A-f>" }, { "Ctrl+Shift+Up", "<C-S-Up>" }, { "Alt+Del", "<A-Del>" },
    { "Ctrl+F7", "<C-F7>" }, { "Shift+F12", "<S-F12>" }, { "F7", "<F7>" },
    { "Ctrl+Shift+Alt+Home", "<C-S-A-Home>" }, { "Ctrl+9", "<C-9>" }, { "Ctrl+`", "<C-`>" },
    { "Ctrl+<", "<C-lt>" }, { "Ctrl+Alt+\\", "<C-A-Bslash>" }, { "Ctrl+Shift+A", "<C-S-a>" },
    { "Ctrl+BkSp", "<C-BS>" }, { "Ctrl+Shift+Del", "<C-S-Del>" }, { "Alt+PgDn", "<A-PageDown>" },
    -- Nothing, a key that types text, unknown names and doubled modifiers are left out.
    { "", nil }, { "A", nil }, { "Shift+9", nil }, { "Ctrl+Bogus", nil }, { "Ctrl+#200", nil }, { "Hyper+A", nil },
    { "Ctrl+Ctrl+A", nil },
  }
  for _, case in ipairs(notation) do T.eq(keys.notation(case[1]), case[2], case[1]) end

  local buf, client = T.open(T.copy(T.inventory .. "/Inventory.Items.pas"))

  -- Several quick moves make one notification, for where the cursor came to rest.
  local sent = {}
  local notify = client.notify
  client.notify = function(method, params)
    if method == "wayfinder/cursorMoved" then table.insert(sent, params) end
    return notify(method, params)
  end
  -- Neovim raises CursorMoved from its main loop, which a script does not reach: the moves
  -- raise it themselves.
  for _, keys in ipairs({ "10G", "jjj", "w" }) do
    vim.api.nvim_feedkeys(keys, "xt", false)
    vim.cmd("doautocmd CursorMoved")
  end
  T.wait(3000, function() return #sent > 0 end, "wayfinder/cursorMoved")
  vim.wait(400)
  T.eq(#sent, 1, "notifications for one burst of moves")
  T.eq(sent[1].position, { line = 12, character = 4 }, "position sent")
  T.eq(sent[1].textDocument.uri, vim.uri_from_bufnr(buf), "document sent")

  -- An edit for the current version is applied; one for an older version is refused and
  -- leaves the buffer alone.
  local function edit(version, text)
    return {
      label = "test",
      edit = { documentChanges = { {
        textDocument = { uri = vim.uri_from_bufnr(buf), version = version },
        edits = { { range = { start = { line = 0, character = 0 }, ["end"] = { line = 0, character = 0 } },
                    newText = text } },
      } } },
    }
  end
  local handler = client.config.handlers["workspace/applyEdit"]
  local ctx = { client_id = client.id, method = "workspace/applyEdit" }
  local before = vim.lsp.util.buf_versions[buf]
  T.eq(handler(nil, edit(before, "// one\n"), ctx).applied, true, "applied for the current version")
  T.eq(vim.api.nvim_buf_get_lines(buf, 0, 1, false)[1], "// one", "first line after the edit")
  local answer = handler(nil, edit(before, "// two\n"), ctx)
  T.eq(answer.applied, false, "applied for an old version")
  T.eq(vim.api.nvim_buf_get_lines(buf, 0, 2, false), { "// one", "unit Inventory.Items;" },
    "first lines after the refused edit")
end)
