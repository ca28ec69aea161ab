-- The server's model reaches the editor: symbols, and jumps between a method's declaration
-- and its implementation.
local T = dofile(os.getenv("WF_SOURCE_DIR") .. "/tests/nvim/helpers.lua")

local function child_names(symbol)
  local names = {}
  for _, c in ipairs(symbol.children or {}) do table.insert(names, c.name) end
  return names
end

T.run(function()
  local buf, client = T.open(T.inventory .. "/Inventory.Items.pas")
  local symbols = T.request(client, "textDocument/documentSymbol",
    { textDocument = vim.lsp.util.make_text_document_params(buf) }, buf)
  local item
  for _, s in ipairs(symbols) do if s.name == "TItem" then item = s end end
  if not item then T.fail("no TItem among %s", vim.inspect(vim.tbl_map(function(s) return s.name end, symbols))) end
  for _, member in ipairs({ "SetName", "GetPrice", "Create", "Total", "Name" }) do
    if not vim.tbl_contains(child_names(item), member) then
      T.fail("TItem has no %s: %s", member, vim.inspect(child_names(item)))
    end
  end
  T.eq(item.range.start.line, T.find_line(buf, "TItem = class") - 1, "line of TItem")

  -- Declaration -> implementation and back, through the editor's own jump.
  local cases = {
    { from = "function Total: Currency", at = "Total", to = "function TItem.Total: Currency;" },
    { from = "function TItem.Total: Currency;", at = "Total", to = "function Total: Currency" },
    { from = "procedure Add(const Item: T);", at = "Add",
      to = "procedure TItemList<T>.Add(const Item: T);" },
  }
  for _, case in ipairs(cases) do
    local from, to = T.find_line(buf, case.from), T.find_line(buf, case.to)
    local text = vim.api.nvim_buf_get_lines(buf, from - 1, from, false)[1]
    vim.api.nvim_win_set_cursor(0, { from, (text:find(case.at, 1, true)) })
    vim.lsp.buf.definition()
    T.wait(10000, function() return vim.api.nvim_win_get_cursor(0)[1] ~= from end,
      "the jump from line " .. from)
    T.eq(vim.api.nvim_win_get_cursor(0)[1], to, "line reached from '" .. case.from .. "'")
  end
end)
